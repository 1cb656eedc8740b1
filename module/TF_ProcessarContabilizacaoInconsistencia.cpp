/*
 * Lists the rows of INCONSISTENCIA_CONTABILIZACAO in a read-only grid and prints them. The
 * constructor sets the query's SQL and hooks afterOpen, so whoever opens Q_Inconsistencia also
 * gets the footer count refreshed. FormCreate fills the company name and period that Relatorio
 * puts in the report title. B_Imprime hands Relatorio's result to the host.
 */
#include "module/TF_ProcessarContabilizacaoInconsistencia.h"

#include "data/CompanyQueries.h"
#include "data/SessionQueries.h"
#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/FieldFormat.h"

namespace apuracao::module {

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(ui::Component& owner,
                                                                                   std::string name,
                                                                                   db::Connection& dataBase)
    : framework::TF_Single_Form5(owner, std::move(name), "TF_ProcessarContabilizacaoInconsistencia"),
      Q_Inconsistencia(dataBase),
      dataBase_(dataBase) {
  setCaption("Inconsistências Contábeis");
  Q_Inconsistencia.name = "Q_Inconsistencia";
  // Nulls first, where SQLite puts them.
  Q_Inconsistencia.sql.assign({"SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO",
                               "  FROM INCONSISTENCIA_CONTABILIZACAO I",
                               " ORDER BY I.DATA NULLS FIRST, I.ESPECIE NULLS FIRST"});
  // Opening the query is left to the caller; each open recounts the rows into lblTotalEmpresa.
  Q_Inconsistencia.afterOpen = [this](db::Dataset&) { Q_InconsistenciaAfterOpen(); };

  cxGridInconsistencia.setParent(this);
  cxGridInconsistencia.setReadOnly(true);
  cxGridInconsistencia.setDataSource(&DS_Inconsistencia);
  // The grid's 'Descrição' column shows DESCRICAO, which the query cuts to 250 characters, while
  // the report prints the full DESCRICAO_ERRO; the captions and their order match report.columns.
  const struct {
    const char* field;
    const char* caption;
  } columns[] = {{"CODIGO_EMPRESA", "Empresa"}, {"DATA", "Data"},           {"CHAVE", "Chave"},
                 {"ESPECIE", "Espécie"},        {"DOCUMENTO", "Documento"}, {"DESCRICAO", "Descrição"}};
  for (const auto& c : columns) {
    ui::GridColumn column;
    column.fieldName = c.field;
    column.caption = c.caption;
    cxGridInconsistencia.addColumn(std::move(column));
  }
  lblTotalEmpresa.setParent(this);

  B_Imprime.onClick = [this](ui::Component&) { B_ImprimeClick(); };
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
  // The base class's creation runs first. The period uses the server's clock, so a server date of
  // 10/06/2024 gives '10/06/2024 a 10/06/2024'.
  framework::TF_Single_Form5::FormCreate();
  sEmpresaContabil = data::NomeEmpresa(dataBase_, data::EmpresaAtual(dataBase_));
  const std::string today = data::DataHoraServidor(dataBase_).date().br();
  sPeriodoContabil = today + " a " + today;
}

void TF_ProcessarContabilizacaoInconsistencia::Q_InconsistenciaAfterOpen() {
  const auto rows = static_cast<std::int64_t>(Q_Inconsistencia.recordCount());
  // Three rows give 'Total:3'.
  lblTotalEmpresa.setCaption(db::formatNumber(db::Decimal(rows), "Total:,0"));
}

ui::Report TF_ProcessarContabilizacaoInconsistencia::Relatorio() const {
  // Emissão in the title takes the local date, while the period comes from the server's.
  ui::Report report;
  // The report's header and footer texts travel in its title block until
  // reports carry page furniture of their own.
  report.title = "Relação Inconsistências Contabilização\nEmpresa: " + sEmpresaContabil +
                 "\nPeríodo: " + sPeriodoContabil + "\nEmissão: " + db::Date::today().br();
  report.columns = {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
  // With the query closed, the report has its title and captions but no rows.
  if (!Q_Inconsistencia.isActive()) return report;
  const db::Field& empresa = Q_Inconsistencia.fieldByName("CODIGO_EMPRESA");
  const db::Field& data = Q_Inconsistencia.fieldByName("DATA");
  const db::Field& chave = Q_Inconsistencia.fieldByName("CHAVE");
  const db::Field& especie = Q_Inconsistencia.fieldByName("ESPECIE");
  const db::Field& documento = Q_Inconsistencia.fieldByName("DOCUMENTO");
  const db::Field& descricao = Q_Inconsistencia.fieldByName("DESCRICAO_ERRO");
  // Rows are read by index through valueAt, and textOf formats each value as its field shows it, a
  // date as '05/06/2024'.
  for (std::size_t r = 0; r < Q_Inconsistencia.recordCount(); ++r) {
    auto text = [&](const db::Field& field) { return field.textOf(Q_Inconsistencia.valueAt(r, field)); };
    report.rows.push_back({text(empresa), text(data), text(chave), text(especie), text(documento), text(descricao)});
  }
  return report;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() { host().printReport(Relatorio()); }

}  // namespace apuracao::module
