/*
 * Builds one book page of the assessment detail form: an M010 accounts tab and a part A tab
 * holding four period tabs, each with its own list query, grid and buttons. The same code serves
 * LALUR and LACS because every component name comes from a TaxBookPageNames table and every table,
 * key and procedure comes from the TaxBook. enter fills the page, AbreTrimestres opens the period
 * lists, and AlteraLinha edits one line through the line window before refreshing totals and the
 * list. State comes from the owning form: apFechada gates every action, and MainTable supplies the
 * company and period dates.
 */
#include "assessment/TaxBookPage.h"

#include <string>
#include <string_view>

#include "assessment/CopiedPeriodRefresh.h"
#include "platform/db/SqlText.h"
#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "data/TableStatements.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"

namespace apuracao::assessment {

// LALUR names and captions. Entry i of each four-element array belongs to period tab i, and
// nullNatureKeepsFont is off, so rows with a NULL nature are drawn not bold.
const TaxBookPageNames kLalurPageNames{
    .bookPages = "PGC_Lalur",
    .m010Tab = "TBS_M010",
    .m010Caption = "M010 - Identificação da Conta na parte B do e-Lalur",
    .partATab = "TBS_M300",
    .partACaption = "M300 - Demonstração do Lucro Real",
    .totalsPanel = "pnlTotaisM300",
    .totalsButton = "btnTotaisM300",
    .waitLabel = "LBLAguarde",
    .quarterPages = "PGC_M300",
    .quarterTabs = {"TBS_1Trimestre", "TBS_2Trimestre", "TBS_3Trimestre", "TBS_4Trimestre"},
    .grids = {"CXG_M300", "CXG_2T", "CXG_3T", "CXG_4T"},
    .lists = {"Q_1Trimestre", "Q_2Trimestre", "Q_3Trimestre", "Q_4Trimestre"},
    .sources = {"DS_1Trimestre", "DS_2Trimestre", "DS_3Trimestre", "DS_4Trimestre"},
    .buttonPanels = {"pnlBotoes1T", "pnlBotoes2T", "pnlBotoes3T", "pnlBotoes4T"},
    .modifyButtons = {"B_ModM300T1", "B_ModM3002T", "B_ModM3003T", "B_ModM3004T"},
    .copyButtons = {"B_Copy1T", "B_Copy2T", "SpeedButton3", "B_Copy4T"},
    .copyHints = {"Copiar parametrização do M300, M310 e M312", "Copiar parametrização do M300 e Registros Filhos",
                  "Copiar parametrização do M300 e Registros Filhos",
                  "Copiar parametrização do M300 e Registros Filhos"},
    .lineQuery = "Q_AtualizaM300",
    .lineSource = "DS_AtualizaM300",
    .lineWindow = "F_Lalur_DemonstracaoLucro_Detalhes",
    .copyWindow = "F_Copiar_Parametrizacao_M300",
    .m010Panel = "pnlM010Botoes",
    .m010Grid = "CXG_M010",
    .m010Add = "B_AddM010",
    .m010Change = "B_ModM010",
    .m010Delete = "B_ExcluiM010",
    .m010CodeCaption = "Código Conta no e-Lalur",
    .nullNatureKeepsFont = false,
};

// LACS names and captions. nullNatureKeepsFont is on, so in the first period grid a row with a
// NULL nature keeps whatever style it already has.
const TaxBookPageNames kLacsPageNames{
    .bookPages = "PGC_Lacs",
    .m010Tab = "TBS_M010_Lacs",
    .m010Caption = "M010 - Identificação da Conta na Parte B do e-Lacs",
    .partATab = "TBS_M350_Lacs",
    .partACaption = "M350 - Demonstração da Base de Cálculo da CSLL",
    .totalsPanel = "pnlTotaisM350",
    .totalsButton = "btnTotaisM350",
    .waitLabel = "LBLAguarde_Lacs",
    .quarterPages = "PGC_M350",
    .quarterTabs = {"TBS_1Trimestre_Lacs", "TBS_2Trimestre_Lacs", "TBS_3Trimestre_Lacs", "TBS_4Trimestre_Lacs"},
    .grids = {"CXG_M350", "CXG_2TLacs", "CXG_3TLacs", "CXG_4TLacs"},
    .lists = {"Q_1Trimestre_Lacs", "Q_2Trimestre_Lacs", "Q_3Trimestre_Lacs", "Q_4Trimestre_Lacs"},
    .sources = {"DS_1Trimestre_Lacs", "DS_2Trimestre_Lacs", "DS_3Trimestre_Lacs", "DS_4Trimestre_Lacs"},
    .buttonPanels = {"pnlBotoes1T_Lacs", "pnlBotoes2T_Lacs", "pnlBotoes3T_Lacs", "pnlBotoes4T_Lacs"},
    .modifyButtons = {"B_ModM350T1", "B_ModM350T2", "B_ModM350T3", "B_ModM350T4"},
    .copyButtons = {"B_Copy1T_Lacs", "B_Copy2T_Lacs", "B_Copy3T_Lacs", "B_Copy4T_Lacs"},
    .copyHints = {" Copiar parametrização do M350 e Registros Filhos",
                  "Copiar parametrização do M300 e Registros Filhos",
                  "Copiar parametrização do M300 e Registros Filhos",
                  "Copiar parametrização do M300 e Registros Filhos"},
    .lineQuery = "Q_AtualizaM350",
    .lineSource = "DS_AtualizaM350",
    .lineWindow = "F_Lacs_DemonstracaoLucro_Detalhes",
    .copyWindow = "F_Copiar_Parametrizacao_M350",
    .m010Panel = "pnlM010Botoes_Lacs",
    .m010Grid = "CX_M010_Lacs",
    .m010Add = "B_AddM010_Lacs",
    .m010Change = "B_ModM010_Lacs",
    .m010Delete = "B_ExcluiM010_Lacs",
    .m010CodeCaption = "Código Conta no e-Lacs",
    .nullNatureKeepsFont = true,
};

namespace {

// Indexed by period tab. In an annual assessment AbreTrimestres replaces the first caption with
// "Anual" and puts it back for quarterly ones.
constexpr const char* kQuarterCaptions[] = {"1º Trimestre", "2º Trimestre", "3º Trimestre", "4º Trimestre"};
// Display format given to every VALOR field once its dataset opens.
constexpr const char* kAmountFormat = ",0.00";

// "DD/MM" of a stored date, written alike for both engines (dates read as ISO text).
std::string dayAndMonth(std::string_view column, std::string_view alias) {
  // The ISO text is YYYY-MM-DD, so characters 9-10 are the day and 6-7 the month, which gives
  // "DD/MM".
  const std::string iso = db::sqlText({"CAST(", column, " AS VARCHAR(10))"});
  return db::sqlText({"SUBSTR(", iso, ", 9, 2) || '/' || SUBSTR(", iso, ", 6, 2) ", alias});
}

// The period's lines of the book in the order of their numeric code ("166.03" between 166 and 167).
db::SqlLines listStatement(const TaxBook& book) {
  // LACS catalogue lines without a nature count as exclusions.
  const std::string nature =
      book.kind == TaxBookKind::Lacs ? std::string("COALESCE(T.TIPO_LANCAMENTO, 'E')") : std::string("T.TIPO_LANCAMENTO");
  // Bound parameters are ID_APURACAO_CONTABIL (set by beforeOpen) and DATA_INICIAL and DATA_FINAL
  // (set by reopenList). Lines with the same numeric code are ordered by the period row key.
  db::SqlLines sql;
  sql.assign({
      db::sqlText({"SELECT T.", book.catalogueKey, ", T.CODIGO_LANCAMENTO,"}),
      "       SUBSTR(T.DESCRICAO_LANCAMENTO, 1, 200) DESCRICAO_LANCAMENTO, T.TIPO,",
      db::sqlText({"       ", nature, " TIPO_LANCAMENTO,"}),
      "       CASE T.TIPO WHEN 'R' THEN 'Rótulo' WHEN 'E' THEN 'Editável' WHEN 'CA' THEN 'Cálculo Alterável'",
      "                   WHEN 'CNA' THEN 'Cálculo não Alterável' END DESC_TIPO,",
      db::sqlText({"       CASE ", nature, " WHEN 'A' THEN 'Adição' WHEN 'E' THEN 'Exclusão'"}),
      "            WHEN 'P' THEN 'Compensação de Prejuizo' WHEN 'L' THEN 'Lucro'",
      "            WHEN 'R' THEN 'Rótulo/Linhas de Título' END DESC_TIPO_LANCAMENTO,",
      "       A.VALOR, A.DATA_INICIAL, A.DATA_FINAL,",
      db::sqlText({"       ", dayAndMonth("A.DATA_INICIAL", "DT_I"), ", ", dayAndMonth("A.DATA_FINAL", "DT_F"), ","}),
      db::sqlText({"       A.", book.periodKey}),
      db::sqlText({"  FROM ", book.catalogueTable, " T JOIN ", book.periodTable, " A ON A.", book.catalogueKey, " = T.",
            book.catalogueKey}),
      " WHERE A.ID_APURACAO_CONTABIL = :ID_APURACAO_CONTABIL",
      "   AND A.DATA_INICIAL = :DATA_INICIAL AND A.DATA_FINAL = :DATA_FINAL",
      db::sqlText({" ORDER BY SAFE_TO_NUMBER(REPLACE(T.CODIGO_LANCAMENTO, '.', ',')), A.", book.periodKey}),
  });
  return sql;
}

// Selects one period row by assessment and period key. The parameter is named after
// book.periodKey, which is the name AlteraLinha binds.
db::SqlLines lineStatement(const TaxBook& book) {
  db::SqlLines sql;
  sql.assign({
      db::sqlText({"SELECT A.", book.periodKey, ", A.ID_APURACAO_CONTABIL, A.DATA_INICIAL, A.DATA_FINAL, A.",
            book.catalogueKey, ","}),
      "       A.VALOR, A.HISTORICO, T.CODIGO_LANCAMENTO, SUBSTR(T.DESCRICAO_LANCAMENTO, 1, 200) DESCRICAO_LANCAMENTO",
      db::sqlText({"  FROM ", book.periodTable, " A JOIN ", book.catalogueTable, " T ON T.", book.catalogueKey, " = A.",
            book.catalogueKey}),
      db::sqlText({" WHERE A.ID_APURACAO_CONTABIL = :ID_APURACAO_CONTABIL AND A.", book.periodKey, " = :", book.periodKey}),
  });
  return sql;
}

}  // namespace

// Components are created parent before child. The line window is handed lineSource, so it edits
// the row lineQuery holds, and the copy window gets the M300 or M350 copy kind according to the
// book.
TaxBookPage::TaxBookPage(TF_ApuracaoContabilDetalhe& form, ui::TabSheet& tab, const TaxBookPageNames& names,
                         const TaxBook& book)
    : bookTab(tab),
      bookPages(tab.add<ui::PageControl>(names.bookPages)),
      m010Tab(bookPages.add<ui::TabSheet>(names.m010Tab, bookPages, names.m010Caption)),
      partATab(bookPages.add<ui::TabSheet>(names.partATab, bookPages, names.partACaption)),
      m010Buttons(m010Tab.add<ui::Panel>(names.m010Panel)),
      addAccount(m010Buttons.add<ui::Button>(names.m010Add, "Adicionar")),
      changeAccount(m010Buttons.add<ui::Button>(names.m010Change, "Modificar")),
      removeAccount(m010Buttons.add<ui::Button>(names.m010Delete, "Excluir")),
      accounts(m010Tab.add<ui::DataGrid>(names.m010Grid)),
      totalsPanel(partATab.add<ui::Panel>(names.totalsPanel)),
      totalsButton(totalsPanel.add<ui::Button>(names.totalsButton, "Atualiza Totais")),
      waitLabel(totalsPanel.add<ui::Label>(names.waitLabel, "Esse processo leva algum tempo, por favor, aguarde...")),
      quarterPages(partATab.add<ui::PageControl>(names.quarterPages)),
      lineQuery(form.create<ui::DatasetComponent>(names.lineQuery, form.connection())),
      lineSource(form.create<ui::DataSource>(names.lineSource, &lineQuery.dataset)),
      lineWindow(form.create<TF_DemonstracaoLucro_Detalhes>(names.lineWindow, form.connection(), book, lineSource)),
      copyWindow(form.create<TF_Copiar_Parametrizacao>(names.copyWindow, form.connection(),
                                                       book.kind == TaxBookKind::Lalur ? kCopiaM300 : kCopiaM350)),
      form_(form),
      names_(names),
      book_(book) {
  // The change and delete buttons are marked for the closing lock, as the add button.
  for (ui::Button* button : {&addAccount, &changeAccount, &removeAccount}) button->setTag(1);
  // Both book pages show the form's DS_M010. enter calls reopenAccounts with this book's tributo
  // so the shared source holds this book's accounts.
  accounts.setDataSource(&form.DS_M010);
  accounts.setReadOnly(true);
  const ui::GridColumn accountColumns[] = {
      {.fieldName = "CODIGO_CONTA", .caption = names.m010CodeCaption, .displayFormat = {}, .width = 175},
      {.fieldName = "DESCRICAO", .caption = "Descrição", .displayFormat = {}, .width = 280},
      {.fieldName = "DATA_CRIACAO", .caption = "Data Criação", .displayFormat = {}, .width = 95},
      {.fieldName = "CODIGO_TABELA_RFB", .caption = "Código Parte B", .displayFormat = {}, .width = 105},
      {.fieldName = "DESCRICAO_RFB", .caption = "Descrição", .displayFormat = {}, .width = 280},
      {.fieldName = "SALDO_INICIAL", .caption = "Saldo Inicial", .displayFormat = {}, .width = 110},
      {.fieldName = "TIPO", .caption = "D/C", .displayFormat = {}, .width = 40},
  };
  for (const ui::GridColumn& column : accountColumns) accounts.addColumn(column);
  addAccount.onClick = [this](ui::Component&) { form_.B_AddM010Click(*this); };
  changeAccount.onClick = [this](ui::Component&) { form_.B_ModM010Click(*this); };
  removeAccount.onClick = [this](ui::Component&) { form_.B_ExcluiM010Click(*this); };
  // Double-click does what Modificar does, but only while the assessment is open and the button is
  // enabled.
  accounts.onDblClick = [this](ui::Component&) {
    if (!form_.apFechada && changeAccount.enabled()) form_.B_ModM010Click(*this);
  };

  totalsButton.setHint("Força a Atualização dos Totais da no Trimestre Habilitado");
  totalsButton.onClick = [this](ui::Component&) { totalsButtonClick(); };
  // Hidden until a totals run shows it.
  waitLabel.setVisible(false);

  // With room for all four tabs reserved, push_back never reallocates, so quarters.back() and
  // later indexing see stable Quarter objects.
  quarters.reserve(4);
  for (std::size_t i = 0; i < 4; ++i) {
    ui::TabSheet& page = quarterPages.add<ui::TabSheet>(names.quarterTabs[i], quarterPages, kQuarterCaptions[i]);
    ui::Panel& panel = page.add<ui::Panel>(names.buttonPanels[i]);
    ui::Button& modify = panel.add<ui::Button>(names.modifyButtons[i], "Modificar");
    ui::Button& copy = panel.add<ui::Button>(names.copyButtons[i], "Copiar");
    ui::DataGrid& grid = page.add<ui::DataGrid>(names.grids[i]);
    ui::DatasetComponent& list = form.create<ui::DatasetComponent>(names.lists[i], form.connection());
    ui::DataSource& source = form.create<ui::DataSource>(names.sources[i], &list.dataset);
    quarters.push_back(Quarter{page, panel, modify, copy, grid, list, source});
    // Wiring happens on the stored element because the handlers look it up again by index.
    setUpQuarter(quarters.back(), i);
  }

  db::Dataset& line = lineQuery.dataset;
  line.sql = lineStatement(book);
  // Only the period key, VALOR and HISTORICO are written back to the period table when the line is
  // saved.
  const char* const updated[] = {book.periodKey.data(), "VALOR", "HISTORICO"};
  data::setTableStatements(line, book.periodTable, book.periodKey, updated);
  line.afterOpen = [](db::Dataset& d) { d.fieldByName("VALOR").displayFormat = kAmountFormat; };
}

void TaxBookPage::setUpQuarter(Quarter& quarter, std::size_t index) {
  db::Dataset& list = quarter.list.dataset;
  list.sql = listStatement(book_);
  // The assessment id is bound on every open. The dates are left to whoever opens the list.
  list.beforeOpen = [this](db::Dataset& d) { d.setParam("ID_APURACAO_CONTABIL", form_.assessmentId()); };
  list.afterOpen = [](db::Dataset& d) { d.fieldByName("VALOR").displayFormat = kAmountFormat; };
  // Moving to another row re-checks whether that row can be modified.
  list.afterScroll = [this, index](db::Dataset&) { enableModify(index); };
  quarter.source.onDataChange = [this, index](ui::Component&, const db::Field*) {
    // Only the first period list re-enables the totals button.
    if (index == 0 && !form_.apFechada) totalsButton.setEnabled(true);
    enableModify(index);
  };

  ui::DataGrid& grid = quarter.grid;
  grid.setDataSource(&quarter.source);
  grid.setReadOnly(true);
  grid.addColumn({.fieldName = "CODIGO_LANCAMENTO", .caption = "Código", .displayFormat = {}, .width = 70});
  grid.addColumn({.fieldName = "DESCRICAO_LANCAMENTO", .caption = "Descrição", .displayFormat = {}, .width = 850});
  grid.addColumn({.fieldName = "VALOR", .caption = "Valor", .displayFormat = {}, .width = 140});
  grid.addColumn({.fieldName = "TIPO_LANCAMENTO", .caption = {}, .displayFormat = {}, .visible = false});
  // Bold marks rows whose nature text is "CNA" or "L". If the field is missing or the row is past
  // the record count, the style is left untouched.
  grid.onDrawCell = [this, index](ui::DataGrid&, std::size_t row, const ui::GridColumn&, ui::CellStyle& style) {
    const db::Dataset& d = quarters[index].list.dataset;
    const db::Field* nature = d.findField("TIPO_LANCAMENTO");
    if (nature == nullptr || row >= d.recordCount()) return;
    const db::Value value = d.valueAt(row, *nature);
    if (value.isNull() && index == 0 && names_.nullNatureKeepsFont) return;
    // Outside the flagged case, a NULL nature reads as empty text and is therefore drawn not bold.
    const std::string text = value.isNull() ? std::string() : value.asText();
    style.bold = text == "CNA" || text == "L";
  };
  grid.onDblClick = [this, index](ui::Component&) {
    // Same guard as the accounts grid: only an open assessment with Modificar enabled reacts.
    if (!form_.apFechada && quarters[index].modify.enabled()) AlteraLinha(index);
  };
  quarter.modify.onClick = [this, index](ui::Component&) { AlteraLinha(index); };
  quarter.copy.setHint(names_.copyHints[index]);
  quarter.copy.onClick = [this](ui::Component&) { copyClick(); };
}

// Only a line of TIPO "E" (editable) in an active, non-empty list of an open assessment can be
// modified. Label and calculated lines never can.
bool TaxBookPage::modifiable(std::size_t index) const {
  const db::Dataset& list = quarters[index].list.dataset;
  return !form_.apFechada && list.isActive() && !list.isEmpty() && list.fieldByName("TIPO").asString() == "E";
}

void TaxBookPage::enableModify(std::size_t index) { quarters[index].modify.setEnabled(modifiable(index)); }

// Turns the totals button on only while the assessment is open, and re-checks Modificar on all
// four tabs.
void TaxBookPage::enableLineActions() {
  totalsButton.setEnabled(!form_.apFechada);
  for (std::size_t i = 0; i < quarters.size(); ++i) enableModify(i);
}

// Adding needs only an open assessment. Changing and removing also need at least one account.
void TaxBookPage::enableAccountActions(bool hasAccounts) {
  addAccount.setEnabled(!form_.apFechada);
  changeAccount.setEnabled(!form_.apFechada && hasAccounts);
  removeAccount.setEnabled(!form_.apFechada && hasAccounts);
}

// The list is closed before the dates are set so that open runs with the new period. beforeOpen
// then adds the assessment id.
void TaxBookPage::reopenList(std::size_t index, const db::Value& start, const db::Value& end) {
  db::Dataset& list = quarters[index].list.dataset;
  list.close();
  list.setParam("DATA_INICIAL", start);
  list.setParam("DATA_FINAL", end);
  list.open();
}

// An annual assessment uses only the first tab: it gets the whole period, and the other tabs are
// hidden with their lists left as they were. Quarterly assessments show all four tabs and reopen
// each list with its own quarter's dates.
void TaxBookPage::AbreTrimestres() {
  const TF_ApuracaoContabilDetalhe::PeriodDates dates = form_.periodDates();
  if (form_.annualAssessment()) {
    quarters[0].page.setCaption(i18n::translatedText(form_, "Anual"));
    for (std::size_t i = 1; i < quarters.size(); ++i) quarters[i].page.setTabVisible(false);
    quarterPages.setActivePage(&quarters[0].page);
    reopenList(0, dates.start, dates.end);
    return;
  }
  quarters[0].page.setCaption(i18n::translatedText(form_, kQuarterCaptions[0]));
  for (std::size_t i = 1; i < quarters.size(); ++i) quarters[i].page.setTabVisible(true);
  for (Quarter& quarter : quarters) quarter.list.dataset.close();
  for (std::size_t i = 0; i < quarters.size(); ++i) reopenList(i, dates.quarters[i].first, dates.quarters[i].second);
}

// If the first list comes back empty, the book's period procedure is called with the assessment
// id, 0 for annual or 1 for quarterly, and the assessment start date. The accounts are then
// reopened before the period lists are opened.
void TaxBookPage::enter() {
  form_.reopenAccounts(book_.tributo);
  db::Dataset& first = quarters[0].list.dataset;
  first.close();
  first.open();
  if (first.isEmpty()) {
    form_.connection().call(std::string("KORVA_FIS.PKG_APURACAO_CONTABIL.").append(book_.periodProcedure),
                            {form_.assessmentId(), std::int64_t{form_.annualAssessment() ? 0 : 1},
                             form_.MainTable->fieldByName("DATA_INICIAL").value()});
    form_.reopenAccounts(book_.tributo);
  }
  AbreTrimestres();
}

// This guard is the only check on the button path, since the click handler calls straight in. An
// empty line query, meaning the row is no longer found, ends the edit without touching the list.
void TaxBookPage::AlteraLinha(std::size_t index) {
  if (!quarters[index].modify.enabled()) return;
  db::Dataset& list = quarters[index].list.dataset;
  const db::Value periodRow = list.fieldByName(book_.periodKey).value();
  db::Dataset& line = lineQuery.dataset;
  line.close();
  line.setParam("ID_APURACAO_CONTABIL", form_.assessmentId());
  line.setParam(book_.periodKey, periodRow);
  line.open();
  if (line.isEmpty()) return;
  const db::Value before = line.fieldByName("VALOR").value();
  lineWindow.M_Linha = TaxBookLine{.idApuracaoContabil = form_.assessmentId(),
                                   .codigoEmpresa = form_.MainTable->fieldByName("CODIGO_EMPRESA").asInteger(),
                                   .trimestre = static_cast<int>(index)};
  lineWindow.AlteraRegistro(line);
  const db::Value after = line.fieldByName("VALOR").value();
  // A move between NULL and a value counts as a change. Two equal decimals, such as 100.00 before
  // and after, skip the totals refresh.
  const bool changed = before.isNull() != after.isNull() ||
                       (!before.isNull() && before.asDecimal() != after.asDecimal());
  if (changed) {
    // The assessment form's selected index is passed as the totals mode.
    AtualizaTotais(form_.rgFormaApuracao.itemIndex());
    form_.application().processMessages();
  }
  // The list is reopened so the edited VALOR shows, and the same period row is located again so
  // the selection stays put.
  list.close();
  list.open();
  list.locate(book_.periodKey, periodRow);
  waitLabel.setVisible(false);
}

// Mode 0 takes the assessment's dates. Mode 1 reopens the active tab's list and takes the dates
// from its first row, leaving them NULL if the list is empty. Any other mode does nothing.
void TaxBookPage::AtualizaTotais(int mode) {
  db::Value start;
  db::Value end;
  if (mode == 0) {
    start = form_.MainTable->fieldByName("DATA_INICIAL").value();
    end = form_.MainTable->fieldByName("DATA_FINAL").value();
  } else if (mode == 1) {
    const int active = quarterPages.activePageIndex();
    if (active < 0) return;
    db::Dataset& list = quarters[static_cast<std::size_t>(active)].list.dataset;
    list.close();
    list.open();
    if (!list.isEmpty()) {
      list.first();
      start = list.fieldByName("DATA_INICIAL").value();
      end = list.fieldByName("DATA_FINAL").value();
    }
  } else {
    return;
  }
  const std::int64_t company = form_.MainTable->fieldByName("CODIGO_EMPRESA").asInteger();
  // The optional hook runs before the book's own totals procedure and receives the same dates.
  if (form_.totalsRequested) form_.totalsRequested(book_, start, end);
  if (book_.kind == TaxBookKind::Lalur)
    form_.AtualizaTotalizadoresLaLur(company, start, end, form_.assessmentId());
  else
    form_.AtualizaTotalizadoresLacs(company, start, end, form_.assessmentId());
}

// The wait label is shown for the whole run and is hidden again even when AtualizaTotais throws.
// The exception is then rethrown.
void TaxBookPage::totalsButtonClick() {
  if (!totalsButton.enabled()) return;
  waitLabel.setVisible(true);
  try {
    AtualizaTotais(form_.rgFormaApuracao.itemIndex());
  } catch (...) {
    waitLabel.setVisible(false);
    throw;
  }
  waitLabel.setVisible(false);
  form_.application().processMessages();
}

// The copy origin is the assessment, its dates, whether it is annual, and the active tab index (0
// when no tab is active).
void TaxBookPage::copyClick() {
  const int active = quarterPages.activePageIndex();
  copyWindow.origem = {form_.assessmentId(), form_.MainTable->fieldByName("DATA_INICIAL").asDate(),
                       form_.MainTable->fieldByName("DATA_FINAL").asDate(), form_.annualAssessment(),
                       active < 0 ? 0 : active};
  copyWindow.atualizaDestino = [this](db::Connection& connection, const CopyDestination& destino) {
    // Each copy destination's period is refreshed with this page's book.
    AtualizaPeriodoCopiado(connection, book_, destino);
  };
  copyWindow.editaApuracao = [this] {
    if (!form_.apFechada && form_.editing()) form_.saveAndEditAgain();
  };
  copyWindow.showModal();
  AbreTrimestres();
  // After the dialog the lists are reopened and totals are refreshed through the button handler,
  // which does nothing if the button is disabled.
  totalsButtonClick();
}

}  // namespace apuracao::assessment
