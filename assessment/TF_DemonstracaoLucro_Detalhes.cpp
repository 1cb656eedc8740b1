/*
 * Implements the detail window for one part A line of a tax book. The same code serves both books
 * because every query is built from the TaxBook's table, key and sequence names, and every caption
 * comes from lineWindowNames. The window binds the header edits to the caller's line query and
 * builds three datasets: part B entries, linked accounting accounts, and the entries of the
 * current account row. Scrolling the accounts dataset reopens the entries dataset, whose
 * parameters are read from the current account row. Each link change runs through alteraVinculos,
 * which stores the change and the recomputed line VALOR in one transaction. The datasets are then
 * refreshed in a fixed order: entries closed, accounts reopened and relocated, entries reopened.
 */
#include "assessment/TF_DemonstracaoLucro_Detalhes.h"

#include <string>
#include <utility>

#include "assessment/AccountMovement.h"
#include "platform/db/SqlText.h"
#include "assessment/TF_Detalhes_ParteB.h"
#include "assessment/TaxBookAccountSearch.h"
#include "assessment/TaxBookLineLinks.h"
#include "data/SessionQueries.h"
#include "data/TableStatements.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"

namespace apuracao::assessment {
namespace {

constexpr TaxBookLineWindowNames kLalurNames{
    .form = "TF_Lalur_DemonstracaoLucro_Detalhes",
    .caption = "Detalhes Demonstração do Lucro Real",
    .partBPage = "M305 - Parte B",
    .partBGrid = "CXG_M305",
    .partBCodeCaption = "Conta Parte B",
    .accountsPage = "TBS_ContasM310",
    .accountsPageCaption = "M310 - Contas Contábeis",
    .entriesGroup = "gbM312",
    .entriesGroupCaption = "M312 - Número de Lançamentos",
    .partBQuery = "Q_M305",
    .accountsQuery = "Q_M310",
    .entriesQuery = "Q_M312",
};

constexpr TaxBookLineWindowNames kLacsNames{
    .form = "TF_Lacs_DemonstracaoLucro_Detalhes",
    .caption = "Detalhes Demonstração da Base de Cálculo da CSLL",
    .partBPage = "M355 - Parte B",
    .partBGrid = "CXG_M355",
    .partBCodeCaption = "Código Parte B",
    .accountsPage = "TBS_ContasM360",
    .accountsPageCaption = "M360 - Contas Contábeis",
    .entriesGroup = "gbM362",
    .entriesGroupCaption = "M362 - Número de Lançamentos",
    .partBQuery = "Q_M355",
    .accountsQuery = "Q_M360",
    .entriesQuery = "Q_M362",
};

// Display format shared by every money field of the three datasets and their grids.
constexpr const char* kMoney = ",0.00";

// Lets callers call edit() only when the row is not already in a pending edit or insert, so the
// user's pending values are kept.
bool editing(const db::Dataset& dataset) {
  return dataset.state() == db::DatasetState::Edit || dataset.state() == db::DatasetState::Insert;
}

}  // namespace

// Any kind other than Lalur gets the LACS names.
const TaxBookLineWindowNames& lineWindowNames(const TaxBook& book) {
  return book.kind == TaxBookKind::Lalur ? kLalurNames : kLacsNames;
}

TF_DemonstracaoLucro_Detalhes::TF_DemonstracaoLucro_Detalhes(ui::Component& owner, std::string name,
                                                             db::Connection& connection, const TaxBook& book,
                                                             ui::DataSource& line)
    : TF_DetailGrid5(owner, std::move(name), connection, lineWindowNames(book).form), book_(book), line_(line) {
  setCaption(names_.caption);
  B_Novo.setVisible(false);  // one line, opened in change mode
  Novo1.setVisible(false);

  // Code and description are only shown from the line query; history and value stay editable in
  // the same row.
  const std::pair<ui::DBEdit*, const char*> shown[] = {{&DBTCodigo, "CODIGO_LANCAMENTO"},
                                                       {&DBTDescricao, "DESCRICAO_LANCAMENTO"}};
  for (const auto& [edit, column] : shown) {
    edit->setDataSource(&line_);
    edit->setDataField(column);
    edit->setReadOnly(true);
    edit->setTabStop(false);
    edit->setTag(10);  // shown, never typed
  }
  DBM_Historico.setDataSource(&line_);
  DBM_Historico.setDataField("HISTORICO");
  DBM_Historico.setMaxLength(200);
  DBE_Valor.setDataSource(&line_);
  DBE_Valor.setDataField("VALOR");
  DBTDescricao.setWidth(520);
  DBM_Historico.setHeight(60);

  gbM312.setCaption(names_.entriesGroupCaption);
  btnAddLance.setVisible(false);  // links come from the accounts' entries only
  setUpPartB();
  setUpAccounts();
  setUpEntries();

  // A page switch only toggles the entries panel and the window height.
  PGC_Contas.onChange = [this](ui::Component&) { PGC_ContasChange(); };
  setWidth(820);
}

db::Dataset& TF_DemonstracaoLucro_Detalhes::linha() const { return *line_.dataset(); }

// Returns 0 when there is no line dataset or it is closed, so the link queries then open with
// :linha = 0.
std::int64_t TF_DemonstracaoLucro_Detalhes::idLinha() const {
  const db::Dataset* line = line_.dataset();
  return line == nullptr || !line->isActive() ? 0 : line->fieldByName(book_.periodKey).asInteger();
}

void TF_DemonstracaoLucro_Detalhes::setUpPartB() {
  // Part B entries of this line, joined to their part B account only to show its code and
  // description.
  db::Dataset& entries = Q_M305.dataset;
  entries.sql.assign({db::sqlText({"SELECT e.", book_.partBEntriesKey, ", e.", book_.periodKey, ", e.",
                            book_.partBEntriesAccount, ", e.VALOR, e.TIPO, b.CODIGO_CONTA, b.DESCRICAO"}),
                      db::sqlText({"FROM ", book_.partBEntriesTable, " e"}),
                      db::sqlText({"JOIN APURACAO_LALUR_CONTAS_PARTEB b ON b.ID_LALUR_CONTAS_PARTEB = e.",
                            book_.partBEntriesAccount}),
                      db::sqlText({"WHERE e.", book_.periodKey, " = :linha"}),
                      db::sqlText({"ORDER BY e.", book_.partBEntriesKey})});
  // The strings must stay alive while `columns` holds their c_str() pointers, that is, until
  // setTableStatements returns.
  const std::string key(book_.partBEntriesKey), period(book_.periodKey), account(book_.partBEntriesAccount);
  const char* columns[] = {key.c_str(), period.c_str(), account.c_str(), "VALOR", "TIPO"};
  // Only the five entry-table columns are given, so the joined CODIGO_CONTA and DESCRICAO are left
  // out of the table statements.
  data::setTableStatements(entries, book_.partBEntriesTable, book_.partBEntriesKey, columns);
  for (const std::string& column : {key, period, account}) entries.defineField(column, db::FieldType::Integer);
  entries.defineField("VALOR", db::FieldType::Decimal).displayFormat = kMoney;
  entries.defineField("TIPO", db::FieldType::Text, 1);
  entries.defineField("CODIGO_CONTA", db::FieldType::Text);
  entries.defineField("DESCRICAO", db::FieldType::Text);
  // The parameter is read at each open, so every reopen follows the line's current period key.
  entries.beforeOpen = [this](db::Dataset& d) { d.setParam("linha", idLinha()); };
  entries.afterOpen = [this](db::Dataset&) { Q_M305AfterOpen(); };
  // On insert the period key and a new sequence key are filled in here (see Q_M305BeforePost).
  entries.beforePost = [this](db::Dataset&) { Q_M305BeforePost(); };

  CXG_M305.setDataSource(&DS_M305);
  CXG_M305.addColumn({.fieldName = "CODIGO_CONTA", .caption = names_.partBCodeCaption, .displayFormat = {},
                      .readOnly = true, .width = 120});
  CXG_M305.addColumn({.fieldName = "DESCRICAO", .caption = "Descrição", .displayFormat = {}, .readOnly = true,
                      .width = 320});
  CXG_M305.addColumn({.fieldName = "VALOR", .caption = "Valor do Lançamento na Parte B", .displayFormat = kMoney,
                      .readOnly = true, .width = 220});
  CXG_M305.addColumn({.fieldName = "TIPO", .caption = "D/C", .displayFormat = {}, .readOnly = true, .width = 40});
  // Double-click goes through the same handler as Alterar, including its enabled and empty checks.
  CXG_M305.onDblClick = [this](ui::Component&) { B_ModM3002TClick(); };

  btnAdd.onClick = [this](ui::Component&) { btnAddClick(); };
  B_ModM3002T.onClick = [this](ui::Component&) { B_ModM3002TClick(); };
  btnExcluir.onClick = [this](ui::Component&) { btnExcluirClick(); };
}

void TF_DemonstracaoLucro_Detalhes::setUpAccounts() {
  db::Dataset& accounts = Q_M310.dataset;
  // Linked accounts of the line for the company, ordered by classification. VALOR_TOTAL is one
  // subquery over all of the line's linked accounts, so it repeats the same sum on every row.
  accounts.sql.assign(
      {db::sqlText({"SELECT a.", book_.accountsKey, ", a.", book_.periodKey, ", a.CODIGO_CONTA_CONTABIL, a.VALOR, a.TIPO,"}),
       "       c.CLASSIFICACAO, c.DESCRICAO, c.CONTA CONTA_CONTABIL,",
       db::sqlText({"       (SELECT DSUM(t.VALOR) FROM ", book_.accountsTable, " t JOIN CONTA_CONTABIL tc"
             " ON tc.CODIGO_CONTA_CONTABIL = t.CODIGO_CONTA_CONTABIL WHERE t.", book_.periodKey,
             " = :linha AND tc.CODIGO_EMPRESA = :empresa) VALOR_TOTAL"}),
       db::sqlText({"FROM ", book_.accountsTable, " a"}),
       "JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = a.CODIGO_CONTA_CONTABIL",
       db::sqlText({"WHERE a.", book_.periodKey, " = :linha AND c.CODIGO_EMPRESA = :empresa"}),
       "ORDER BY c.CLASSIFICACAO"});
  for (const std::string& column : {std::string(book_.accountsKey), std::string(book_.periodKey),
                                   std::string("CODIGO_CONTA_CONTABIL"), std::string("CONTA_CONTABIL")})
    accounts.defineField(column, db::FieldType::Integer);
  accounts.defineField("VALOR", db::FieldType::Decimal).displayFormat = kMoney;
  accounts.defineField("VALOR_TOTAL", db::FieldType::Decimal).displayFormat = kMoney;
  accounts.defineField("TIPO", db::FieldType::Text, 1);
  accounts.defineField("CLASSIFICACAO", db::FieldType::Text);
  accounts.defineField("DESCRICAO", db::FieldType::Text);
  // The company comes from M_Linha, which the caller sets before showing; an earlier open would
  // pass its default 0.
  accounts.beforeOpen = [this](db::Dataset& d) {
    d.setParam("linha", idLinha());
    d.setParam("empresa", M_Linha.codigoEmpresa);
  };
  accounts.afterOpen = [this](db::Dataset&) { Q_M310AfterOpen(); };
  // The entries follow the current account row.
  accounts.afterScroll = [this](db::Dataset&) {
    // The entries are reopened only when already active, so scrolls during the first open of the
    // accounts do not open the entries before FormShow does.
    if (Q_M312.dataset.isActive()) Q_M312.dataset.reopen();
  };

  CXG_ContasContabeis.setHeight(90);  // the entries below share the window
  CXG_ContasContabeis.setDataSource(&DS_M310);
  CXG_ContasContabeis.addColumn(
      {.fieldName = "CONTA_CONTABIL", .caption = "Conta", .displayFormat = {}, .readOnly = true, .width = 80});
  CXG_ContasContabeis.addColumn(
      {.fieldName = "CLASSIFICACAO", .caption = "Classificação", .displayFormat = {}, .readOnly = true, .width = 130});
  CXG_ContasContabeis.addColumn(
      {.fieldName = "DESCRICAO", .caption = "Descrição", .displayFormat = {}, .readOnly = true, .width = 300});
  CXG_ContasContabeis.addColumn(
      {.fieldName = "VALOR", .caption = "Saldo Final", .displayFormat = kMoney, .readOnly = true, .width = 130});
  CXG_ContasContabeis.addColumn(
      {.fieldName = "TIPO", .caption = "D/C", .displayFormat = {}, .readOnly = true, .width = 40});

  B_Add.onClick = [this](ui::Component&) { B_AddClick(); };
  B_Exclui.onClick = [this](ui::Component&) { B_ExcluiClick(); };
}

void TF_DemonstracaoLucro_Detalhes::setUpEntries() {
  db::Dataset& entries = Q_M312.dataset;
  // One row per item of a linked entry on the account; the totals over all of them.
  const std::string items = db::sqlText(
      {"FROM ", book_.entriesTable, " x",
       " JOIN LANCAMENTO_CONTABIL l ON l.ID_LANCAMENTO_CONTABIL = x.NUMERO_LANCAMENTO",
       " JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL",
       " AND i.CODIGO_CONTA_CONTABIL = :conta",
       " WHERE x.", book_.accountsKey, " = :idConta"});
  // Debits count positive and credits negative; for example, items D 100 and C 30 give 100 and
  // -30.
  const std::string signedValue = "CASE WHEN i.TIPO = 'C' THEN -i.VALOR ELSE i.VALOR END";
  entries.sql.assign(
      {db::sqlText({"SELECT x.", book_.entriesKey, ", x.", book_.accountsKey,
             ", x.NUMERO_LANCAMENTO, l.DOCUMENTO, l.COMPLEMENTO, i.VALOR, i.TIPO, ", signedValue, " VALOR_TIPO,"}),
       db::sqlText({"       (SELECT ABS(DSUM(", signedValue, ")) ", items, ") VALOR_TOTAL,"}),
       db::sqlText({"       (SELECT CASE WHEN DSUM(", signedValue, ") > 0 THEN 'D' ELSE 'C' END ", items, ") TIPO_TOTAL"}),
       items, db::sqlText({" ORDER BY x.NUMERO_LANCAMENTO, x.", book_.entriesKey})});
  for (const std::string& column : {std::string(book_.entriesKey), std::string(book_.accountsKey),
                                   std::string("NUMERO_LANCAMENTO")})
    entries.defineField(column, db::FieldType::Integer);
  entries.defineField("DOCUMENTO", db::FieldType::Text);
  entries.defineField("COMPLEMENTO", db::FieldType::Text);
  for (const char* column : {"VALOR", "VALOR_TIPO", "VALOR_TOTAL"})
    entries.defineField(column, db::FieldType::Decimal).displayFormat = kMoney;
  entries.defineField("TIPO", db::FieldType::Text, 1);
  entries.defineField("TIPO_TOTAL", db::FieldType::Text, 1);
  entries.beforeOpen = [this](db::Dataset& d) {
    const db::Dataset& accounts = Q_M310.dataset;
    // Without a current account row, both parameters are 0.
    const bool row = accounts.isActive() && !accounts.isEmpty();
    d.setParam("idConta", row ? accounts.fieldByName(book_.accountsKey).asInteger() : 0);
    d.setParam("conta", row ? accounts.fieldByName("CODIGO_CONTA_CONTABIL").asInteger() : 0);
  };
  entries.afterOpen = [this](db::Dataset&) { Q_M312AfterOpen(); };
  entries.afterScroll = [this](db::Dataset&) { Q_M312AfterScroll(); };

  CXG_NumeroLancamento.setDataSource(&DS_M312);
  CXG_NumeroLancamento.addColumn({.fieldName = "NUMERO_LANCAMENTO", .caption = "Número do Lançamento Contábil",
                                  .displayFormat = {}, .readOnly = true, .width = 230});
  CXG_NumeroLancamento.addColumn(
      {.fieldName = "DOCUMENTO", .caption = " Documento", .displayFormat = {}, .readOnly = true, .width = 120});
  CXG_NumeroLancamento.addColumn(
      {.fieldName = "COMPLEMENTO", .caption = " Complemento", .displayFormat = {}, .readOnly = true, .width = 220});
  CXG_NumeroLancamento.addColumn(
      {.fieldName = "VALOR", .caption = " Valor", .displayFormat = kMoney, .readOnly = true, .width = 120});
  CXG_NumeroLancamento.addColumn(
      {.fieldName = "TIPO", .caption = "D/C", .displayFormat = {}, .readOnly = true, .width = 40});
  CXG_NumeroLancamento.setHeight(100);
  // The total edits read the current entries row; because every row carries the same totals, any
  // row shows them, and an empty result shows nothing.
  for (const auto& [edit, column] : {std::pair{&edtValorTotal, "VALOR_TOTAL"}, std::pair{&edtTipoTotal, "TIPO_TOTAL"}}) {
    edit->setDataSource(&DS_M312);
    edit->setDataField(column);
    edit->setReadOnly(true);
    edit->setTabStop(false);
    edit->setTag(10);
  }
  edtTipoTotal.setWidth(40);

  btnExcluiLanc.onClick = [this](ui::Component&) { btnExcluiLancClick(); };
}

// ---- showing and pages ----

void TF_DemonstracaoLucro_Detalhes::FormShow() {
  // The accounts must open before the entries, since the entries' beforeOpen reads the current
  // account row. Part B opens after the accounts, so its afterOpen decides DBE_Valor's final state
  // here.
  TF_DetailGrid5::FormShow();
  Q_M310.dataset.reopen();
  Q_M305.dataset.reopen();
  Q_M312.dataset.reopen();
  // The window always starts on the part B page, with the entries panel hidden by alturaPorPagina.
  PGC_Contas.setActivePage(&TBS_ParteB);
  alturaPorPagina();
}

void TF_DemonstracaoLucro_Detalhes::PGC_ContasChange() { alturaPorPagina(); }

void TF_DemonstracaoLucro_Detalhes::alturaPorPagina() {
  // The entries panel belongs to the accounts page, so it is shown, and the taller height used,
  // only while that page is active.
  const bool contas = PGC_Contas.activePage() == &TBS_ContasM310;
  pM312.setVisible(contas);
  setHeight(contas ? kAlturaContas : kAlturaParteB);
}

// The value is typed only while nothing derives it.
void TF_DemonstracaoLucro_Detalhes::Q_M305AfterOpen() {
  // Q_M305AfterOpen and Q_M310AfterOpen both set DBE_Valor, so the dataset that opened last
  // decides whether the value can be typed.
  const bool empty = Q_M305.dataset.isEmpty();
  btnExcluir.setEnabled(!empty);
  B_ModM3002T.setEnabled(!empty);
  DBE_Valor.setEnabled(empty);
  DBE_Valor.setColor(empty ? ui::Color::window() : ui::Color::buttonFace());
}

void TF_DemonstracaoLucro_Detalhes::Q_M310AfterOpen() {
  const bool empty = Q_M310.dataset.isEmpty();
  B_Exclui.setEnabled(!empty);
  DBE_Valor.setEnabled(empty);
  DBE_Valor.setColor(empty ? ui::Color::window() : ui::Color::buttonFace());
}

// Sets the buttons for the first row, just as a scroll does.
void TF_DemonstracaoLucro_Detalhes::Q_M312AfterOpen() { Q_M312AfterScroll(); }

void TF_DemonstracaoLucro_Detalhes::Q_M312AfterScroll() {
  const db::Dataset& entries = Q_M312.dataset;
  const db::Dataset& accounts = Q_M310.dataset;
  // Until both datasets are open, the buttons are left as they are.
  if (!entries.isActive() || !accounts.isActive()) return;
  // btnAddLance is hidden in the constructor, so only its enabled state follows the account row
  // here.
  btnAddLance.setEnabled(!accounts.isEmpty() && accounts.fieldByName(book_.accountsKey).asInteger() > 0);
  btnExcluiLanc.setEnabled(!entries.isEmpty());
  B_Exclui.setEnabled(!accounts.isEmpty());
}

void TF_DemonstracaoLucro_Detalhes::Q_M305BeforePost() {
  db::Dataset& entries = Q_M305.dataset;
  // An edited entry keeps its keys; only a new one gets the line's period key and the next value
  // of the book's part B sequence.
  if (entries.state() != db::DatasetState::Insert) return;
  entries.fieldByName(book_.periodKey).setValue(idLinha());
  entries.fieldByName(book_.partBEntriesKey)
      .setValue(data::ProximoSequencial(connection(), db::sqlText({"KORVA_FIS.", book_.partBEntriesSequence})));
}

// ---- storing links ----

void TF_DemonstracaoLucro_Detalhes::alteraVinculos(const std::function<void()>& change) {
  db::Dataset& line = linha();
  // The value before any change is kept, so the row can show it again if storing fails.
  const db::Value before = line.fieldByName("VALOR").value();
  try {
    db::Transaction transaction(connection());
    // An empty function skips the change, so only the line value is recomputed and stored.
    if (change) change();
    const db::Decimal valor = AtualizaValorLinha(connection(), book_, idLinha());
    // post() needs the row in edit or insert state; an edit the user already started is reused.
    if (!editing(line)) line.edit();
    line.fieldByName("VALOR").setValue(valor);
    line.post();
    line.applyUpdates();
    transaction.commit();
    // Cached updates are cleared only after the commit succeeds, so a failed commit leaves them
    // pending.
    line.commitUpdates();
  } catch (...) {
    try {
      // Restoring the value is best effort; any error here is swallowed so that the original
      // exception is the one rethrown.
      if (!editing(line)) line.edit();  // back on the user's values
      line.fieldByName("VALOR").setValue(before);
    } catch (...) {
      // the failure of the change is the one to report
    }
    throw;
  }
  // The row is put back into edit so the window stays in change mode for the history and value.
  if (!editing(line)) line.edit();
}

void TF_DemonstracaoLucro_Detalhes::AtualizaValorTotal() { alteraVinculos({}); }

bool TF_DemonstracaoLucro_Detalhes::confirmaExclusao() {
  // Only an explicit Yes confirms; any other result cancels the deletion.
  return application().messageBox(i18n::translatedText(*this, kExcluir), {}, ui::MessageIcon::Confirmation,
                                  ui::MessageButtons::YesNo) == ui::ModalResult::Yes;
}

// ---- part B entries ----

void TF_DemonstracaoLucro_Detalhes::showPartBEntry(bool novo) {
  TF_Detalhes_ParteB& entry = application().create<TF_Detalhes_ParteB>("F_Detalhes_ParteB", connection(), *this);
  // The entry and the line's derived value are stored together.
  entry.OnCommit = [this](bool) { AtualizaValorLinha(connection(), book_, idLinha()); };
  // The entry window is released on both the normal and the failing path.
  try {
    if (novo) entry.NovoRegistro(Q_M305.dataset);
    else entry.AlteraRegistro(Q_M305.dataset);
  } catch (...) {
    entry.release();
    throw;
  }
  entry.release();
  // The list is reloaded to show the stored entry. The line's value is then stored again through
  // alteraVinculos, in a transaction of its own.
  Q_M305.dataset.reopen();
  AtualizaValorTotal();
}

void TF_DemonstracaoLucro_Detalhes::btnAddClick() { showPartBEntry(true); }

void TF_DemonstracaoLucro_Detalhes::B_ModM3002TClick() {
  // The check repeats the button state because a grid double-click reaches this handler even while
  // Alterar is disabled.
  if (!B_ModM3002T.enabled() || Q_M305.dataset.isEmpty()) return;
  showPartBEntry(false);
}

void TF_DemonstracaoLucro_Detalhes::btnExcluirClick() {
  if (Q_M305.dataset.isEmpty() || !confirmaExclusao()) return;
  // The key is read before the transaction starts; the dataset is not reopened until the change
  // has been stored.
  const std::int64_t key = Q_M305.dataset.fieldByName(book_.partBEntriesKey).asInteger();
  alteraVinculos([&] {
    db::Query remove(connection(), db::sqlText({"DELETE FROM ", book_.partBEntriesTable, " WHERE ", book_.partBEntriesKey,
                                         " = :chave"}));
    remove.setParam("chave", key);
    remove.execute();
  });
  // If alteraVinculos throws, this reopen is skipped and the exception goes on.
  Q_M305.dataset.reopen();
}

// ---- accounts and their entries ----

void TF_DemonstracaoLucro_Detalhes::B_AddClick() {
  const std::int64_t conta = pesquisaConta();
  // A result of 0 means the search gave nothing. An account already linked is only located, which
  // scrolls to it and reopens its entries; nothing is added.
  if (conta == 0 || Q_M310.dataset.locate("CODIGO_CONTA_CONTABIL", db::Value(conta))) return;
  const db::Dataset& line = linha();
  // The account movement and its entries are taken from the line's own period dates.
  const db::Date inicio = line.fieldByName("DATA_INICIAL").value().asDate();
  const db::Date fim = line.fieldByName("DATA_FINAL").value().asDate();
  const std::int64_t empresa = M_Linha.codigoEmpresa;
  // The account row, its entries and the line's value: all stored or none.
  alteraVinculos([&] {
    // The account's movement for the period gives the stored VALOR and its D/C flag (sigla). The
    // new account row key comes from the book's accounts sequence, and InsereLancamentosConta then
    // links the period's entries to that key.
    const AccountMovement movement = ValorMovimentadoPorContaContabilPeriodo(connection(), empresa, conta, inicio, fim);
    const std::int64_t idConta =
        data::ProximoSequencial(connection(), db::sqlText({"KORVA_FIS.", book_.accountsSequence}));
    db::Query insert(connection(), db::sqlText({"INSERT INTO ", book_.accountsTable, " (", book_.accountsKey, ", ",
                                         book_.periodKey, ", CODIGO_CONTA_CONTABIL, VALOR, TIPO)"
                                         " VALUES (:chave, :linha, :conta, :valor, :tipo)"}));
    insert.setParam("chave", idConta);
    insert.setParam("linha", idLinha());
    insert.setParam("conta", conta);
    insert.setParam("valor", movement.valor);
    insert.setParam("tipo", movement.sigla);
    insert.execute();
    InsereLancamentosConta(connection(), book_, empresa, conta, inicio, fim, idConta);
  });
  // The entries are closed first so that the reopen and locate of the accounts do not reopen them
  // on every scroll. A single explicit reopen then follows the located row.
  Q_M312.dataset.close();
  Q_M310.dataset.reopen();
  Q_M310.dataset.locate("CODIGO_CONTA_CONTABIL", db::Value(conta));
  Q_M312.dataset.reopen();
}

void TF_DemonstracaoLucro_Detalhes::B_ExcluiClick() {
  if (Q_M310.dataset.isEmpty() || !confirmaExclusao()) return;
  // The current account row's key is read before the transaction, for the delete.
  const std::int64_t key = Q_M310.dataset.fieldByName(book_.accountsKey).asInteger();
  alteraVinculos([&] {
    db::Query remove(connection(),
                     db::sqlText({"DELETE FROM ", book_.accountsTable, " WHERE ", book_.accountsKey, " = :chave"}));
    remove.setParam("chave", key);
    remove.execute();
  });
  Q_M312.dataset.close();
  Q_M310.dataset.reopen();
  Q_M312.dataset.reopen();
}

void TF_DemonstracaoLucro_Detalhes::btnExcluiLancClick() {
  // The entries may be closed, for example between a close and a reopen, so activity is checked
  // before reading the row.
  if (!Q_M312.dataset.isActive() || Q_M312.dataset.isEmpty() || !confirmaExclusao()) return;
  const std::int64_t key = Q_M312.dataset.fieldByName(book_.entriesKey).asInteger();
  // The entry belongs to the current account row, so that row gives both its key and its account
  // code for the recalculation.
  const std::int64_t idConta = Q_M310.dataset.fieldByName(book_.accountsKey).asInteger();
  const std::int64_t conta = Q_M310.dataset.fieldByName("CODIGO_CONTA_CONTABIL").asInteger();
  alteraVinculos([&] {
    db::Query remove(connection(),
                     db::sqlText({"DELETE FROM ", book_.entriesTable, " WHERE ", book_.entriesKey, " = :chave"}));
    remove.setParam("chave", key);
    remove.execute();
    // The account row is recalculated in the same transaction as the delete, so the account and
    // the line value stay in step.
    RecalculaConta(connection(), book_, conta, M_Linha.codigoEmpresa, idConta);
  });
  Q_M312.dataset.close();
  Q_M310.dataset.reopen();
  // The row is relocated by the account row key rather than the account code, to return to the
  // same row.
  Q_M310.dataset.locate(book_.accountsKey, db::Value(idConta));
  Q_M312.dataset.reopen();
}

// ---- account search ----

std::int64_t TF_DemonstracaoLucro_Detalhes::pesquisaConta() {
  auto* search = ui::moduleObject<framework::TF_PesquisaGlobal5>(application());
  // Without the search module, the result is 0, which B_AddClick treats as no pick.
  if (search == nullptr) return 0;
  const db::Dataset& line = linha();
  // The search is narrowed by the line's catalogue code and its period dates, along with the book
  // and the company.
  AccountSearch request{.book = book_,
                        .codigoEmpresa = M_Linha.codigoEmpresa,
                        .codigoLancamento = line.fieldByName("CODIGO_LANCAMENTO").asString(),
                        .dataInicial = line.fieldByName("DATA_INICIAL").value().asDate(),
                        .dataFinal = line.fieldByName("DATA_FINAL").value().asDate()};
  return PesquisaContaLinha(connection(), *search, request);
}

}  // namespace apuracao::assessment
