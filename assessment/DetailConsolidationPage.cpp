// The "Consolidação" page: whether the assessment keeps a consolidated
// bookkeeping, the companies taking part (edited in the company window and
// applied by its save) and the assessment company's chart with how far each
// analytic account is mapped to the other companies and what it eliminates
// (edited, row by row, in the account window).
#include <string>

#include "assessment/ConsolidationLookups.h"
#include "assessment/DetailBindings.h"
#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "data/SessionQueries.h"
#include "data/TableStatements.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"

namespace apuracao::assessment {
namespace {

// Both messages are translated only when refuse shows them.
constexpr const char* kEmpresaNaoMatriz = "Empresa não encontrada ou não é uma Empresa Matriz!";
constexpr const char* kPeriodoConsolidacao =
    "O Período de Consolidação deverá pertencer ao Período da Apuração! Por favor, verifique! ";

// Columns handed to setTableStatements for ECD_EMPRESA_CONSOLIDADA; the joined RAZAO_SOCIAL and
// CGC are not among them.
constexpr const char* kCompanyColumns[] = {"ID_ECD_EMPRESA_CONSOLIDADA", "ID_APURACAO_CONTABIL", "CODIGO_EMPRESA",
                                           "DATA_INICIAL",               "DATA_FINAL",           "PARTICIPACAO",
                                           "PERCENTUAL_CONSOLIDACAO"};

// Builds the chart query: each active account of the company with an indented description, a
// mapping count for accounts without children, the eliminated credit and debit sums and the number
// of consolidated companies, all for one assessment through the repeated :id_apuracao.
db::SqlLines chartQuery() {
  // Four blanks per level before the description, as many as the deepest chart needs.
  const std::string blanks(120, ' ');
  db::SqlLines sql;
  // SITUACAO example: three consolidated companies and one mapping row give MAPEAMENTO 1 + 1 = 2,
  // below 3, so 'I'; an account with children has a null MAPEAMENTO, the comparison is not true
  // and it gets 'C'.
  sql.assign({
      "SELECT X.*, CASE WHEN X.MAPEAMENTO < X.QTDE_EMPRESAS_CONSOLIDADAS THEN 'I' ELSE 'C' END SITUACAO FROM (",
      "  SELECT C.CODIGO_EMPRESA, C.CODIGO_CONTA_CONTABIL, C.CONTA, C.DESCRICAO, C.CLASSIFICACAO,",
      "         SUBSTR(SUBSTR('" + blanks + "', 1, CAST(4 * NIVEL(C.CLASSIFICACAO) AS INTEGER)) || C.DESCRICAO, 1, 120)",
      "           DESCRICAO_CONTA,",
      "         CASE WHEN POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0 THEN",
      "           (SELECT COUNT(*) FROM ECD_CONTA_CONSOLIDADA M",
      "             WHERE M.ID_APURACAO_CONTABIL = :id_apuracao",
      "               AND M.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) + 1 END MAPEAMENTO,",
      "         (SELECT DSUM(V.VALOR) FROM ECD_VALOR_ELIMINADO V WHERE V.ID_APURACAO_CONTABIL = :id_apuracao",
      "             AND V.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL AND V.TIPO = 'C') ELIMINADO_C,",
      "         (SELECT DSUM(V.VALOR) FROM ECD_VALOR_ELIMINADO V WHERE V.ID_APURACAO_CONTABIL = :id_apuracao",
      "             AND V.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL AND V.TIPO = 'D') ELIMINADO_D,",
      "         (SELECT COUNT(*) FROM ECD_EMPRESA_CONSOLIDADA K",
      "           WHERE K.ID_APURACAO_CONTABIL = :id_apuracao) QTDE_EMPRESAS_CONSOLIDADAS,",
      "         POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) POSSUI_FILHOS",
      "    FROM CONTA_CONTABIL C",
      "   WHERE C.CODIGO_EMPRESA = :codigo_empresa AND C.ATIVA = 1) X",
      "ORDER BY X.CLASSIFICACAO",
  });
  return sql;
}

}  // namespace

// Wires the page: the flag box, the companies dataset with its write statements and events, two
// read-only grids whose rows change only through the buttons and popup entries, and the page
// switch.
void TF_ApuracaoContabilDetalhe::setUpConsolidationPage() {
  // The box writes '1' or '0', the same text the flag checks elsewhere compare with.
  DBCheckBox1.setValues("1", "0");
  bindField(DBCheckBox1, list_.DS_MainTable, "ESCRITURACAO_CONSOLIDADA");
  DBCheckBox1.onClick = [this](ui::Component&) { DBCheckBox1Click(); };
  grbEmpresasConsolidadas.setCaption("Empresas Consolidadas");
  grbPlanoConsolidado.setCaption("Plano de Contas Consolidado");

  db::Dataset& companies = Q_EmpresaConsolidada.dataset;
  companies.sql.assign({"SELECT K.*, E.RAZAO_SOCIAL, SUBSTR(FORMATA_CNPJ(E.CGC), 1, 20) CGC",
                        "FROM ECD_EMPRESA_CONSOLIDADA K JOIN EMPRESA E ON E.CODIGO_EMPRESA = K.CODIGO_EMPRESA",
                        "WHERE K.ID_APURACAO_CONTABIL = :id_apuracao", "ORDER BY K.CODIGO_EMPRESA"});
  data::setTableStatements(companies, "ECD_EMPRESA_CONSOLIDADA", "ID_ECD_EMPRESA_CONSOLIDADA", kCompanyColumns);
  // New rows get their key and defaults from Q_EmpresaConsolidadaAfterInsert; every post passes
  // Q_EmpresaConsolidadaBeforePost, which can abort it.
  companies.onNewRecord = [this](db::Dataset&) { Q_EmpresaConsolidadaAfterInsert(); };
  companies.beforePost = [this](db::Dataset&) { Q_EmpresaConsolidadaBeforePost(); };
  companies.afterOpen = [this](db::Dataset&) { Q_EmpresaConsolidadaAfterOpen(); };

  cxGridEmpresasConsolidadas.setDataSource(&DS_EmpresaConsolidada);
  cxGridEmpresasConsolidadas.setReadOnly(true);
  cxGridEmpresasConsolidadas.setPopupMenu(&PopupEmpConsolidada);
  const std::pair<const char*, const char*> companyGrid[] = {
      {"CODIGO_EMPRESA", "Código"},   {"RAZAO_SOCIAL", "Razão Social"}, {"CGC", "CNPJ"},
      {"PARTICIPACAO", "Participação"}, {"DATA_INICIAL", "Data Inicial"}, {"DATA_FINAL", "Data Final"},
      {"PERCENTUAL_CONSOLIDACAO", "Consolidação"},
  };
  for (const auto& [column, caption] : companyGrid)
    cxGridEmpresasConsolidadas.addColumn(ui::GridColumn{.fieldName = column, .caption = caption, .displayFormat = {}});
  cxGridEmpresasConsolidadas.onDblClick = [this](ui::Component&) { B_AlterarEmpConsolidadaClick(); };

  db::Dataset& chart = Q_PlanoContasConsolidado.dataset;
  chart.sql = chartQuery();
  chart.afterOpen = [this](db::Dataset&) { Q_PlanoContasConsolidadoAfterOpen(); };
  chart.afterScroll = [this](db::Dataset&) { Q_PlanoContasConsolidadoAfterScroll(); };
  cxGridPlanoConsolidado.setDataSource(&DS_PlanoContasConsolidado);
  cxGridPlanoConsolidado.setReadOnly(true);
  cxGridPlanoConsolidado.setPopupMenu(&PopupPlanoConsolidado);
  const std::pair<const char*, const char*> chartGrid[] = {
      {"CONTA", "Código"}, {"CLASSIFICACAO", "Classificação"}, {"DESCRICAO_CONTA", "Descrição Conta"},
      {"MAPEAMENTO", "Mapeamento"}};
  for (const auto& [column, caption] : chartGrid)
    cxGridPlanoConsolidado.addColumn(ui::GridColumn{.fieldName = column, .caption = caption, .displayFormat = {}});
  // The two sums share the 'Eliminado' band.
  for (const auto& [column, caption] : {std::pair{"ELIMINADO_C", "Crédito"}, std::pair{"ELIMINADO_D", "Débito"}})
    cxGridPlanoConsolidado.addColumn(
        ui::GridColumn{.fieldName = column, .caption = caption, .displayFormat = {}, .band = "Eliminado"});
  for (const char* hidden : {"SITUACAO", "POSSUI_FILHOS"})
    cxGridPlanoConsolidado.addColumn(
        ui::GridColumn{.fieldName = hidden, .caption = {}, .displayFormat = {}, .visible = false});
  cxGridPlanoConsolidado.onDrawCell = [this](ui::DataGrid&, std::size_t row, const ui::GridColumn& column,
                                             ui::CellStyle& style) {
    cxGridPlanoConsolidadoDBBandedTableView2CustomDrawCell(row, column, style);
  };
  cxGridPlanoConsolidado.onDblClick = [this](ui::Component&) { B_AlterarPlanoContasClick(); };

  B_InserirEmpConsolidada.onClick = [this](ui::Component&) { B_InserirEmpConsolidadaClick(); };
  B_AlterarEmpConsolidada.onClick = [this](ui::Component&) { B_AlterarEmpConsolidadaClick(); };
  B_ExcluirEmpConsolidada.onClick = [this](ui::Component&) { B_ExcluirEmpConsolidadaClick(); };
  AdicionaEmpConsolidada1.onClick = [this](ui::Component&) { B_InserirEmpConsolidadaClick(); };
  ModificaEmpConsolidada1.onClick = [this](ui::Component&) { B_AlterarEmpConsolidadaClick(); };
  ExcluiEmpConsolidada1.onClick = [this](ui::Component&) { B_ExcluirEmpConsolidadaClick(); };
  B_AlterarPlanoContas.onClick = [this](ui::Component&) { B_AlterarPlanoContasClick(); };
  ModificaPlanoConsolidado1.onClick = [this](ui::Component&) { B_AlterarPlanoContasClick(); };
  // The chart's accounts come from the companies' charts: the page only maps them.
  AdicionaPlanoConsolidado1.setVisible(false);
  ExcluiPlanoConsolidado1.setVisible(false);

  // Entering the consolidation or the IRPJ/CSLL page runs its enter method; any other page does
  // nothing here.
  PageControl2.onChange = [this](ui::Component&) {
    if (PageControl2.activePage() == &pgConsolidacao) enterConsolidationPage();
    else if (PageControl2.activePage() == &TbS_IRPJ_CSLL) enterTaxBooksPage();
  };
}

// Opens the datasets only for a row whose flag reads '1'; no row or any other value closes them.
void TF_ApuracaoContabilDetalhe::showConsolidationPage() {
  const bool consolidated =
      MainTable != nullptr && MainTable->fieldByName("ESCRITURACAO_CONSOLIDADA").asString() == "1";
  if (consolidated)
    openConsolidation();
  else
    closeConsolidation();
}

// With both datasets closed, the three buttons, the four menu entries and the chart button all
// turn off, since each needs an active dataset.
void TF_ApuracaoContabilDetalhe::closeConsolidation() {
  Q_EmpresaConsolidada.dataset.close();
  Q_PlanoContasConsolidado.dataset.close();
  enableConsolidationActions();
}

// Needs MainTable set. Each dataset is closed before its parameters change so the open runs with
// them; both share the assessment id, and the chart also takes the assessment's company.
void TF_ApuracaoContabilDetalhe::openConsolidation() {
  db::Dataset& companies = Q_EmpresaConsolidada.dataset;
  companies.close();
  companies.setParam("id_apuracao", assessmentId());
  companies.open();
  db::Dataset& chart = Q_PlanoContasConsolidado.dataset;
  chart.close();
  chart.setParam("id_apuracao", assessmentId());
  chart.setParam("codigo_empresa", MainTable->fieldByName("CODIGO_EMPRESA").value());
  chart.open();
  enableConsolidationActions();
}

void TF_ApuracaoContabilDetalhe::enableConsolidationActions() {
  // The box is disabled on a closed assessment, and so are the actions then.
  const bool changeable = Q_EmpresaConsolidada.dataset.isActive() && DBCheckBox1.enabled() && !apFechada;
  for (ui::Control* action : std::initializer_list<ui::Control*>{&B_InserirEmpConsolidada, &B_AlterarEmpConsolidada,
                                                                 &B_ExcluirEmpConsolidada})
    action->setEnabled(changeable);
  for (ui::MenuItem* entry :
       {&AdicionaEmpConsolidada1, &ModificaEmpConsolidada1, &ExcluiEmpConsolidada1, &ModificaPlanoConsolidado1})
    entry->setEnabled(changeable);
  // Must come last: it resets ModificaPlanoConsolidado1, just set by the loop above, by the
  // chart's own rule.
  enableChartAction();
}

// The chart button needs an active, non-empty chart whose current account has POSSUI_FILHOS 0, a
// checked and enabled box and apFechada false; a null POSSUI_FILHOS counts as not analytic. The
// menu entry copies the button.
void TF_ApuracaoContabilDetalhe::enableChartAction() {
  const db::Dataset& chart = Q_PlanoContasConsolidado.dataset;
  const bool analytic = chart.isActive() && !chart.isEmpty() && !chart.fieldByName("POSSUI_FILHOS").isNull() &&
                        chart.fieldByName("POSSUI_FILHOS").asInteger() == 0;
  B_AlterarPlanoContas.setEnabled(DBCheckBox1.checked() && DBCheckBox1.enabled() && !apFechada && analytic);
  ModificaPlanoConsolidado1.setEnabled(B_AlterarPlanoContas.enabled());
}

// Ignored while the window is hidden or has no row; pending edits are saved first. Only a stored
// flag other than '1' together with an unchecked box closes the page's data; every other case runs
// geraempresaconsolidada with id, company and period, then reopens both datasets.
void TF_ApuracaoContabilDetalhe::DBCheckBox1Click() {
  if (!visible() || MainTable == nullptr) return;
  if (editing()) saveAndEditAgain();
  if (MainTable->fieldByName("ESCRITURACAO_CONSOLIDADA").asString() != "1" && !DBCheckBox1.checked()) {
    closeConsolidation();
    return;
  }
  connection().call("KORVA_FIS.PKG_APURACAO_CONTABIL.geraempresaconsolidada",
                    {assessmentId(), MainTable->fieldByName("CODIGO_EMPRESA").value(),
                     MainTable->fieldByName("DATA_INICIAL").value(), MainTable->fieldByName("DATA_FINAL").value()});
  openConsolidation();
}

// Acts only on a row being inserted with the flag '1'; after the save it calls geranovoregistro
// with the list's v_ultima_apuracao, the new id and the period, then opens the datasets.
void TF_ApuracaoContabilDetalhe::enterConsolidationPage() {
  if (MainTable == nullptr || MainTable->state() != db::DatasetState::Insert ||
      MainTable->fieldByName("ESCRITURACAO_CONSOLIDADA").asString() != "1")
    return;
  // Saving turns the insertion into an edit, so this runs once per new assessment.
  saveAndEditAgain();
  connection().call("KORVA_FIS.PKG_APURACAO_CONTABIL.geranovoregistro",
                    {list_.v_ultima_apuracao, assessmentId(), MainTable->fieldByName("DATA_INICIAL").value(),
                     MainTable->fieldByName("DATA_FINAL").value()});
  openConsolidation();
}

void TF_ApuracaoContabilDetalhe::Q_EmpresaConsolidadaAfterInsert() {
  db::Dataset& company = Q_EmpresaConsolidada.dataset;
  // The key comes from the sequence before the post; the period is copied from the assessment so a
  // new row starts inside it, and both percentages start at 0.
  company.fieldByName("ID_ECD_EMPRESA_CONSOLIDADA")
      .setValue(data::ProximoSequencial(connection(), "KORVA_FIS.SQ_ECD_EMPRESA_CONSOLIDADA"));
  company.fieldByName("ID_APURACAO_CONTABIL").setValue(assessmentId());
  company.fieldByName("DATA_INICIAL").setValue(MainTable->fieldByName("DATA_INICIAL").value());
  company.fieldByName("DATA_FINAL").setValue(MainTable->fieldByName("DATA_FINAL").value());
  company.fieldByName("PARTICIPACAO").setValue(std::int64_t{0});
  company.fieldByName("PERCENTUAL_CONSOLIDACAO").setValue(std::int64_t{0});
}

void TF_ApuracaoContabilDetalhe::Q_EmpresaConsolidadaBeforePost() {
  db::Dataset& company = Q_EmpresaConsolidada.dataset;
  // refuse shows the message as an error and throws db::Abort, ending the post; nothing after a
  // refusal runs.
  const auto refuse = [this](const char* message) {
    application().messageBox(i18n::translatedText(*this, message), {}, ui::MessageIcon::Error,
                             ui::MessageButtons::Ok);
    throw db::Abort();
  };
  // A row without a company is refused here too, rather than by the table's constraint.
  const db::Field& code = company.fieldByName("CODIGO_EMPRESA");
  // A null or non-positive code skips the look-up; head stays empty and the row is refused, so
  // head is dereferenced only when found.
  const auto head = code.isNull() || code.asInteger() <= 0 ? std::nullopt
                                                           : findHeadCompany(connection(), code.asInteger());
  if (!head) refuse(kEmpresaNaoMatriz);
  company.fieldByName("RAZAO_SOCIAL").setValue(head->razaoSocial);
  company.fieldByName("CGC").setValue(head->cgc);

  const db::Value from = MainTable->fieldByName("DATA_INICIAL").value();
  const db::Value to = MainTable->fieldByName("DATA_FINAL").value();
  // Inclusive bounds: a date equal to the assessment's start or end passes, one day before the
  // start fails, and a null date on either side fails.
  const auto inside = [&](const db::Field& date) {
    return !date.isNull() && !from.isNull() && !to.isNull() && date.asDate() >= from.asDate() &&
           date.asDate() <= to.asDate();
  };
  if (!inside(company.fieldByName("DATA_INICIAL")) || !inside(company.fieldByName("DATA_FINAL")))
    refuse(kPeriodoConsolidacao);
}

// Sets the display format of both percentage fields on each open.
void TF_ApuracaoContabilDetalhe::Q_EmpresaConsolidadaAfterOpen() {
  db::Dataset& companies = Q_EmpresaConsolidada.dataset;
  for (const char* percentage : {"PARTICIPACAO", "PERCENTUAL_CONSOLIDACAO"})
    companies.fieldByName(percentage).displayFormat = "##,###,##0.00%";
}

void TF_ApuracaoContabilDetalhe::Q_PlanoContasConsolidadoAfterOpen() {
  db::Dataset& chart = Q_PlanoContasConsolidado.dataset;
  // After an open the chart button is set again for the first row.
  for (const char* amount : {"ELIMINADO_C", "ELIMINADO_D"}) chart.fieldByName(amount).displayFormat = "#,0.00";
  enableChartAction();
}

// Each move re-evaluates the chart action, as whether the account is analytic changes per row.
void TF_ApuracaoContabilDetalhe::Q_PlanoContasConsolidadoAfterScroll() { enableChartAction(); }

// Reads SITUACAO of the drawn row by index, not of the current record; 'I' paints MAPEAMENTO bold
// red, anything else normal black.
void TF_ApuracaoContabilDetalhe::cxGridPlanoConsolidadoDBBandedTableView2CustomDrawCell(
    std::size_t row, const ui::GridColumn& column, ui::CellStyle& style) {
  if (column.fieldName != "MAPEAMENTO") return;
  const db::Dataset& chart = Q_PlanoContasConsolidado.dataset;
  const bool incomplete = chart.valueAt(row, chart.fieldByName("SITUACAO")) == db::Value(std::string("I"));
  style.bold = incomplete;
  style.textColor = incomplete ? ui::Color::red() : ui::Color::black();
}

void TF_ApuracaoContabilDetalhe::B_InserirEmpConsolidadaClick() {
  // The enabled check also covers calls from the popup entry.
  if (!B_InserirEmpConsolidada.enabled() || !Q_EmpresaConsolidada.dataset.isActive()) return;
  F_ApuracaoContabilEmpresaConsolidada.NovoRegistro(Q_EmpresaConsolidada.dataset);
  // Reopening the chart refreshes QTDE_EMPRESAS_CONSOLIDADAS and with it each account's SITUACAO.
  Q_PlanoContasConsolidado.dataset.reopen();
}

void TF_ApuracaoContabilDetalhe::B_AlterarEmpConsolidadaClick() {
  // Also reached by double-click, hence the button check; an empty list has no row to change. The
  // chart is not reopened after a change.
  if (!B_AlterarEmpConsolidada.enabled() || !Q_EmpresaConsolidada.dataset.isActive() ||
      Q_EmpresaConsolidada.dataset.isEmpty())
    return;
  F_ApuracaoContabilEmpresaConsolidada.AlteraRegistro(Q_EmpresaConsolidada.dataset);
}

void TF_ApuracaoContabilDetalhe::B_ExcluirEmpConsolidadaClick() {
  if (!B_ExcluirEmpConsolidada.enabled() || !Q_EmpresaConsolidada.dataset.isActive() ||
      Q_EmpresaConsolidada.dataset.isEmpty())
    return;
  // After the removal the chart is reopened, as the company count behind SITUACAO changed.
  F_ApuracaoContabilEmpresaConsolidada.ExcluiRegistro(Q_EmpresaConsolidada.dataset, true);
  Q_PlanoContasConsolidado.dataset.reopen();
}

// The account is kept before the modal window so locate can return to it after the reopen
// refreshes mapping and eliminated sums.
void TF_ApuracaoContabilDetalhe::B_AlterarPlanoContasClick() {
  if (!B_AlterarPlanoContas.enabled()) return;
  db::Dataset& chart = Q_PlanoContasConsolidado.dataset;
  const db::Value account = chart.fieldByName("CODIGO_CONTA_CONTABIL").value();
  // The account window gets the assessment id through its field before showModal.
  F_ApuracaoContabilPlanoContasConsolidado.idApuracaoContabil = assessmentId();
  F_ApuracaoContabilPlanoContasConsolidado.showModal();
  chart.reopen();
  chart.locate("CODIGO_CONTA_CONTABIL", account);
}

}  // namespace apuracao::assessment
