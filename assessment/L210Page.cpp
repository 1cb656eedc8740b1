/*
 * Builds the L210 tab of the assessment detail window and keeps its grid on the cost lines of one
 * period at a time. Q_L210 lists the stored periods, which become quarter tabs; Q_Movimentos_L210
 * holds the lines of the period that periodOf picks from the tab index. Posting a typed value
 * stores it and recomputes that period's computed lines in one transaction, then reopens the grid
 * on the same row. enableValue runs on every data change and unlocks the "Valor" column only on
 * editable lines of an open assessment.
 */
#include "assessment/L210Page.h"

#include <string>

#include "assessment/L210Totals.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "data/TableStatements.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Transaction.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"

namespace apuracao::assessment {
namespace {

// Captions are translated per tab. Only as many are used as there are stored periods, and never
// more than four.
constexpr const char* kQuarterCaptions[] = {"1º Trimestre", "2º Trimestre", "3º Trimestre", "4º Trimestre"};
// Position of "Valor" among the grid's columns, which are added as code, description, value and
// the hidden type.
constexpr std::size_t kValueColumn = 2;

// Returns one row per distinct period of the assessment; MontaAbasL210 only counts these rows to
// size the tab set.
db::SqlLines periodsStatement() {
  db::SqlLines sql;
  sql.assign({
      "SELECT DATA_INICIAL, DATA_FINAL FROM APURACAO_L210",
      " WHERE ID_APURACAO_CONTABIL = :ID_APURACAO_CONTABIL",
      " GROUP BY DATA_INICIAL, DATA_FINAL ORDER BY DATA_INICIAL",
  });
  return sql;
}

// The period's lines in the order of their numeric code ("23.05" between 23 and 24).
db::SqlLines linesStatement() {
  db::SqlLines sql;
  sql.assign({
      "SELECT T.ID_TIPO_LANCAMENTO_L210, T.CODIGO_LANCAMENTO,",
      "       SUBSTR(T.DESCRICAO_LANCAMENTO, 1, 200) DESCRICAO_LANCAMENTO, T.TIPO,",
      "       CASE T.TIPO WHEN 'R' THEN 'Rótulo' WHEN 'E' THEN 'Editável' WHEN 'CA' THEN 'Cálculo Alterável'",
      "                   WHEN 'CNA' THEN 'Cálculo não Alterável' END DESC_TIPO,",
      "       A.VALOR, A.DATA_INICIAL, A.DATA_FINAL, A.ID_APURACAO_L210",
      "  FROM TIPO_LANCAMENTO_L210 T",
      "  JOIN APURACAO_L210 A ON A.ID_TIPO_LANCAMENTO_L210 = T.ID_TIPO_LANCAMENTO_L210",
      " WHERE A.ID_APURACAO_CONTABIL = :ID_APURACAO_CONTABIL",
      "   AND A.DATA_INICIAL = :DATA_INICIAL AND A.DATA_FINAL = :DATA_FINAL",
      " ORDER BY SAFE_TO_NUMBER(REPLACE(T.CODIGO_LANCAMENTO, '.', ',')), A.ID_APURACAO_L210",
  });
  return sql;
}

}  // namespace

L210Page::L210Page(TF_ApuracaoContabilDetalhe& form, ui::TabSheet& tab)
    : Panel7(tab.add<ui::Panel>("Panel7")),
      SPB_CopyL210(Panel7.add<ui::Button>("SPB_CopyL210", "Copiar")),
      TbC_L210(tab.add<ui::TabControl>("TbC_L210")),
      Grid_L210(tab.add<ui::DataGrid>("Grid_L210")),
      Q_L210(form.create<ui::DatasetComponent>("Q_L210", form.connection())),
      Q_Movimentos_L210(form.create<ui::DatasetComponent>("Q_Movimentos_L210", form.connection())),
      DS_Movimentos_L210(form.create<ui::DataSource>("DS_Movimentos_L210", &Q_Movimentos_L210.dataset)),
      F_Copiar_Parametrizacao_L210(form.create<TF_Copiar_Parametrizacao>("F_Copiar_Parametrizacao_L210",
                                                                         form.connection(), kCopiaL210)),
      form_(form) {
  SPB_CopyL210.setHint("Copiar parametrização do L210 e Registros Filhos");
  SPB_CopyL210.onClick = [this](ui::Component&) { SPB_CopyL210Click(); };
  TbC_L210.onChange = [this](ui::Component&) { TbC_L210Change(); };

  db::Dataset& periods = Q_L210.dataset;
  periods.sql = periodsStatement();
  periods.beforeOpen = [this](db::Dataset& d) { d.setParam("ID_APURACAO_CONTABIL", form_.assessmentId()); };

  db::Dataset& lines = Q_Movimentos_L210.dataset;
  lines.sql = linesStatement();
  // Only the key and VALOR are written back; the other selected columns come from the catalogue
  // join and are never updated.
  const char* const updated[] = {"ID_APURACAO_L210", "VALOR"};
  data::setTableStatements(lines, "APURACAO_L210", "ID_APURACAO_L210", updated);
  lines.afterOpen = [](db::Dataset& d) { d.fieldByName("VALOR").displayFormat = ",0.00"; };
  lines.afterPost = [this](db::Dataset& d) {
    // The typed value and the computed lines of its own period are stored together; the period is the
    // row's, as a tab change posts the row after the new tab was selected.
    const db::Value start = d.fieldByName("DATA_INICIAL").value();
    const db::Value end = d.fieldByName("DATA_FINAL").value();
    const db::Value current = d.fieldByName("ID_APURACAO_L210").value();
    try {
      db::Transaction transaction(form_.connection());
      d.applyUpdates();
      // A row without a start date skips the recomputation, but its value is still applied and
      // committed.
      if (!start.isNull())
        assessment::RecalculaColunaL210(form_.connection(), form_.assessmentId(), start.asDate(), end.asDate());
      transaction.commit();
      // The cached updates are marked as stored only after the commit, so a failed commit leaves
      // them pending in the dataset.
      d.commitUpdates();
    } catch (...) {
      d.edit();  // back on the user's value
      throw;
    }
    // Reopening shows the recomputed values; locate then puts the cursor back on the posted row by
    // its identifier.
    AbreMovimentosL210(TbC_L210.tabIndex());
    d.locate("ID_APURACAO_L210", current);
  };
  DS_Movimentos_L210.onDataChange = [this](ui::Component&, const db::Field*) { enableValue(); };

  Grid_L210.setDataSource(&DS_Movimentos_L210);
  Grid_L210.addColumn({.fieldName = "CODIGO_LANCAMENTO", .caption = "Código", .displayFormat = {}, .readOnly = true,
                       .width = 70});
  Grid_L210.addColumn({.fieldName = "DESCRICAO_LANCAMENTO", .caption = "Descrição", .displayFormat = {},
                       .readOnly = true, .width = 850});
  Grid_L210.addColumn({.fieldName = "VALOR", .caption = "Valor", .displayFormat = {}, .readOnly = true, .width = 140});
  Grid_L210.addColumn({.fieldName = "TIPO", .caption = {}, .displayFormat = {}, .visible = false});
  Grid_L210.onDrawCell = [this](ui::DataGrid&, std::size_t row, const ui::GridColumn& column, ui::CellStyle& style) {
    const db::Dataset& d = Q_Movimentos_L210.dataset;
    const db::Field* kind = d.findField("TIPO");
    // The grid may draw before the dataset is open or past its last record; those cells keep the
    // default style.
    if (kind == nullptr || row >= d.recordCount()) return;
    const std::string text = d.valueAt(row, *kind).asText();
    // Computed, not alterable lines are bold. The value cell of an editable line is tinted only
    // while the assessment is open, which matches the column that enableValue unlocks.
    style.bold = text == "CNA";
    if (column.fieldName == "VALOR" && text == "E" && !form_.apFechada) style.background = ui::Color::tooltip();
  };
}

std::pair<db::Value, db::Value> L210Page::periodOf(int tab) {
  const TF_ApuracaoContabilDetalhe::PeriodDates dates = form_.periodDates();
  // Indexes 0 to 3 pick the form's quarter dates. Any other index, such as the -1 used for an
  // annual assessment or an empty tab set, takes the assessment's own start and end.
  if (tab >= 0 && tab < 4) return dates.quarters[static_cast<std::size_t>(tab)];
  return {dates.start, dates.end};
}

void L210Page::enter() {
  db::Dataset& lines = Q_Movimentos_L210.dataset;
  lines.close();
  lines.open();
  // If the lines dataset opens empty with its current parameters, the server procedure is called
  // with the assessment's start date. Its second argument is 0 for an annual assessment and 1 for
  // a quarterly one.
  if (lines.isEmpty())
    form_.connection().call("KORVA_FIS.PKG_APURACAO_CONTABIL.INSERE_PERIODOS_L210",
                            {form_.assessmentId(), std::int64_t{form_.annualAssessment() ? 0 : 1},
                             form_.MainTable->fieldByName("DATA_INICIAL").value()});
  MontaAbasL210();
}

void L210Page::MontaAbasL210() {
  db::Dataset& periods = Q_L210.dataset;
  periods.close();
  periods.open();
  // An annual assessment has a single period, so the tabs are cleared and hidden and the grid
  // shows the whole period.
  if (form_.annualAssessment()) {
    TbC_L210.setTabs({});
    TbC_L210.setVisible(false);
    AbreMovimentosL210(-1);
    return;
  }
  std::vector<std::string> tabs;
  // For example, three stored periods give tabs "1º Trimestre" to "3º Trimestre"; a fifth stored
  // period would get no tab.
  for (std::size_t i = 0; i < periods.recordCount() && i < 4; ++i)
    tabs.push_back(i18n::translatedText(form_, kQuarterCaptions[i]));
  TbC_L210.setTabs(std::move(tabs));
  TbC_L210.setVisible(true);
  // With no stored periods the index is -1, which periodOf maps to the whole assessment period.
  TbC_L210.setTabIndex(TbC_L210.tabs().empty() ? -1 : 0);
  AbreMovimentosL210(TbC_L210.tabIndex());
}

void L210Page::AbreMovimentosL210(int tab) {
  const auto [start, end] = periodOf(tab);
  db::Dataset& lines = Q_Movimentos_L210.dataset;
  lines.close();
  // The dataset is closed before its parameters change. All three are set on every open, so the
  // grid never mixes periods.
  lines.setParam("ID_APURACAO_CONTABIL", form_.assessmentId());
  lines.setParam("DATA_INICIAL", start);
  lines.setParam("DATA_FINAL", end);
  lines.open();
  enableValue();
}

void L210Page::TbC_L210Change() {
  db::Dataset& lines = Q_Movimentos_L210.dataset;
  // Only a pending edit or insert is posted; moving between tabs without typing does no
  // recomputation.
  if (lines.isActive() && (lines.state() == db::DatasetState::Edit || lines.state() == db::DatasetState::Insert)) {
    lines.post();  // stores the value and its own quarter's computed lines
    // After the post has recomputed the row's own period, every quarter that has a start date is
    // recomputed again.
    for (const auto& [start, end] : form_.periodDates().quarters)
      if (!start.isNull())
        assessment::RecalculaColunaL210(form_.connection(), form_.assessmentId(), start.asDate(), end.asDate());
  }
  // The tab index has already changed when this runs, so the grid opens on the newly selected
  // quarter.
  AbreMovimentosL210(TbC_L210.tabIndex());
}

void L210Page::SPB_CopyL210Click() {
  const int tab = TbC_L210.tabIndex();
  // An annual assessment or an empty tab set has index -1, which is sent to the dialog as quarter
  // 0.
  F_Copiar_Parametrizacao_L210.origem = {form_.assessmentId(), form_.MainTable->fieldByName("DATA_INICIAL").asDate(),
                                         form_.MainTable->fieldByName("DATA_FINAL").asDate(),
                                         form_.annualAssessment(), tab < 0 ? 0 : tab};
  // The destination's computed cost lines follow the values copied into it.
  F_Copiar_Parametrizacao_L210.atualizaDestino = [](db::Connection& connection, const CopyDestination& destino) {
    RecalculaPeriodosL210(connection, destino.idApuracaoContabil);
  };
  // Lets the copy dialog save the assessment's pending changes, but only while the assessment is
  // open and being edited.
  F_Copiar_Parametrizacao_L210.editaApuracao = [this] {
    if (!form_.apFechada && form_.editing()) form_.saveAndEditAgain();
  };
  // The grid is reopened whether the dialog returns or throws, so it shows whatever is stored; the
  // exception still propagates.
  try {
    F_Copiar_Parametrizacao_L210.showModal();
  } catch (...) {
    AbreMovimentosL210(tab);
    throw;
  }
  AbreMovimentosL210(tab);
}

void L210Page::enableValue() {
  const db::Dataset& lines = Q_Movimentos_L210.dataset;
  // A closed or empty dataset counts as not editable, so the column stays read-only.
  const bool typed = lines.isActive() && !lines.isEmpty() && lines.fieldByName("TIPO").asString() == "E";
  // The column is read, changed and written back as a copy; only readOnly differs.
  Grid_L210.setColumn(kValueColumn, [&] {
    ui::GridColumn column = Grid_L210.column(kValueColumn);
    column.readOnly = !typed || form_.apFechada;
    return column;
  }());
}

}  // namespace apuracao::assessment
