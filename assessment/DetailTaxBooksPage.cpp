// The "IRPJ e CSLL" page: the LALUR and LACS tabs (one TaxBookPage each), the
// part B account list both books share, the L210 tab, and the page change that
// stores a pending assessment first and creates a book's period rows.
#include <string>

#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "assessment/TaxBookTotals.h"
#include "data/SessionQueries.h"
#include "data/TableStatements.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"

namespace apuracao::assessment {
namespace {

// Columns handed to setTableStatements. CODIGO_TABELA_RFB and DESCRICAO_RFB come from the RFB
// table join and are not among them.
constexpr const char* kAccountColumns[] = {
    "ID_LALUR_CONTAS_PARTEB", "ID_APURACAO_CONTABIL", "CODIGO_CONTA", "DESCRICAO",   "DATA_CRIACAO", "ID_APURACAO_LALUR_TABELA_RFB",
    "DATA_LIMITE",            "SALDO_INICIAL",        "TIPO",         "CNPJ",        "TIPO_TRIBUTO"};

// Pairs a required account column with the warning shown when it is blank.
struct AccountCheck {
  const char* column;
  const char* message;
};

// Checked in this order. The first blank column stops the post with its own message, so at most
// one warning is shown per attempt.
constexpr AccountCheck kAccountChecks[] = {
    {"CODIGO_CONTA", "Por favor, informe o Código Conta!"},
    {"DESCRICAO", "Por favor, informe a Descrição!"},
    {"DATA_CRIACAO", "Por favor, informe a Data de Criação!"},
    {"ID_APURACAO_LALUR_TABELA_RFB", "Por favor, informe o Código Padrão da Parte B!"},
    {"SALDO_INICIAL", "Por favor, informe o Saldo Inicial!"},
    {"TIPO", "Por favor, informe o Tipo!"},
};

// Null or only spaces. A numeric zero such as SALDO_INICIAL 0 is not blank, so the zero default
// passes.
bool blank(const db::Field& field) {
  return field.isNull() || field.asString().find_first_not_of(' ') == std::string::npos;
}

}  // namespace

// One Q_M010 dataset serves both books. TIPO_TRIBUTO picks the book, and the assessment id is
// bound on each open.
void TF_ApuracaoContabilDetalhe::setUpTaxBooksPage() {
  db::Dataset& accounts = Q_M010.dataset;
  // The ORDER BY line must stay the last line, because reopenAccounts replaces the line at count()
  // - 1 each time it opens the list.
  accounts.sql.assign({
      "SELECT P.*, R.CODIGO_TABELA_RFB, R.DESCRICAO DESCRICAO_RFB",
      "  FROM APURACAO_LALUR_CONTAS_PARTEB P",
      "  JOIN APURACAO_LALUR_TABELA_RFB R ON R.ID_APURACAO_LALUR_TABELA_RFB = P.ID_APURACAO_LALUR_TABELA_RFB",
      "  JOIN APURACAO_CONTABIL A ON A.ID_APURACAO_CONTABIL = P.ID_APURACAO_CONTABIL",
      " WHERE P.TIPO_TRIBUTO = :TIPO_TRIBUTO AND P.ID_APURACAO_CONTABIL = :ID_APURACAO_CONTABIL",
      "ORDER BY R.DESCRICAO, P.ID_LALUR_CONTAS_PARTEB",
  });
  data::setTableStatements(accounts, "APURACAO_LALUR_CONTAS_PARTEB", "ID_LALUR_CONTAS_PARTEB", kAccountColumns);
  // The assessment id is bound at every open. TIPO_TRIBUTO is not set here; reopenAccounts sets it
  // before opening.
  accounts.beforeOpen = [this](db::Dataset& d) { d.setParam("ID_APURACAO_CONTABIL", assessmentId()); };
  accounts.afterOpen = [this](db::Dataset&) { Q_M010AfterOpen(); };
  // After a post or delete the same code as after an open runs again, so the account buttons of
  // both books follow whether the list has rows.
  accounts.afterPost = [this](db::Dataset&) { Q_M010AfterOpen(); };
  accounts.afterDelete = [this](db::Dataset&) { Q_M010AfterOpen(); };
  accounts.onNewRecord = [this](db::Dataset&) { Q_M010AfterInsert(); };
  accounts.beforePost = [this](db::Dataset&) { Q_M010BeforePost(); };

  // Reads the period from the stored assessment row, not from a pending edit.
  Q_Datas.dataset.sql.assign(
      {"SELECT DATA_INICIAL, DATA_FINAL FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :ID_APURACAO_CONTABIL"});

  PgC_LALUR_LACS_L210.onChange = [this](ui::Component&) { PgC_LALUR_LACS_L210Change(); };
}

// Resets every tab to its first sheet, loads the LALUR accounts, opens the quarters of both books,
// builds the L210 tabs, and only then sets the buttons.
void TF_ApuracaoContabilDetalhe::showTaxBooksPage() {
  PgC_LALUR_LACS_L210.setActivePage(&TBS_Lalur);
  for (TaxBookPage* page : {&lalur, &lacs}) {
    page->bookPages.setActivePage(&page->m010Tab);
    page->quarterPages.setActivePage(&page->quarters[0].page);
  }
  reopenAccounts(lalurBook.tributo);
  lalur.AbreTrimestres();
  lacs.AbreTrimestres();
  l210.MontaAbasL210();
  lockTaxBooks();
}

// Account actions are enabled only when the shared list is open and has rows. Line actions and the
// L210 value are left to those pages.
void TF_ApuracaoContabilDetalhe::lockTaxBooks() {
  const db::Dataset& accounts = Q_M010.dataset;
  const bool hasAccounts = accounts.isActive() && !accounts.isEmpty();
  for (TaxBookPage* page : {&lalur, &lacs}) {
    page->enableLineActions();
    page->enableAccountActions(hasAccounts);
  }
  l210.enableValue();
}

// An empty result or a null start returns the default PeriodDates. Otherwise the quarters are the
// calendar quarters of the start's year, whatever the end date is. For example, q = 2 starts on
// day 1 of month 7, and adding two months and taking the last of that month ends it on the 30th of
// month 9.
TF_ApuracaoContabilDetalhe::PeriodDates TF_ApuracaoContabilDetalhe::periodDates() {
  db::Dataset& dates = Q_Datas.dataset;
  dates.close();
  dates.setParam("ID_APURACAO_CONTABIL", assessmentId());
  dates.open();
  PeriodDates period;
  if (dates.isEmpty()) return period;
  period.start = dates.fieldByName("DATA_INICIAL").value();
  period.end = dates.fieldByName("DATA_FINAL").value();
  if (period.start.isNull()) return period;
  const int year = period.start.asDate().year();
  for (std::size_t q = 0; q < 4; ++q) {
    const db::Date first(year, 3 * static_cast<int>(q) + 1, 1);
    period.quarters[q].first = first;
    period.quarters[q].second = first.addMonths(2).lastOfMonth();
  }
  return period;
}

// True only for an active main table whose ECF_FORMA_APURACAO is "A".
bool TF_ApuracaoContabilDetalhe::annualAssessment() const {
  return MainTable != nullptr && MainTable->isActive() &&
         MainTable->fieldByName("ECF_FORMA_APURACAO").asString() == "A";
}

void TF_ApuracaoContabilDetalhe::reopenAccounts(std::string_view tributo) {
  db::Dataset& accounts = Q_M010.dataset;
  accounts.close();
  // The parameter is a copy taken as std::string from the tributo view.
  accounts.setParam("TIPO_TRIBUTO", std::string(tributo));
  // The LALUR grid lists the accounts by their standard code's description, the LACS grid by their own.
  accounts.sql.set(accounts.sql.count() - 1, tributo == lacsBook.tributo
                                                 ? "ORDER BY P.DESCRICAO, P.ID_LALUR_CONTAS_PARTEB"
                                                 : "ORDER BY R.DESCRICAO, P.ID_LALUR_CONTAS_PARTEB");
  accounts.open();
}

// After resetting the tabs, the change handler is called directly, so entering the page saves a
// pending edit and enters the LALUR tab just as a tab change would.
void TF_ApuracaoContabilDetalhe::enterTaxBooksPage() {
  PgC_LALUR_LACS_L210.setActivePage(&TBS_Lalur);
  for (TaxBookPage* page : {&lalur, &lacs}) {
    page->bookPages.setActivePage(&page->m010Tab);
    page->quarterPages.setActivePage(&page->quarters[0].page);
  }
  PgC_LALUR_LACS_L210Change();
}

void TF_ApuracaoContabilDetalhe::PgC_LALUR_LACS_L210Change() {
  if (MainTable == nullptr) return;
  // A closed assessment is never saved; its stored row is what the books belong to.
  if (editing() && !apFechada) saveAndEditAgain();
  // Only the page of the active tab is entered; any other active tab only gets the button update
  // below.
  ui::TabSheet* active = PgC_LALUR_LACS_L210.activePage();
  if (active == &TBS_Lalur) lalur.enter();
  else if (active == &TBS_Lacs) lacs.enter();
  else if (active == &TbS_L210) l210.enter();
  lockTaxBooks();
}

// The account window is given the period dates from the assessment record as it stands. The list
// is reopened for this page's book afterward, so it shows that book's accounts in that book's
// order.
void TF_ApuracaoContabilDetalhe::B_AddM010Click(TaxBookPage& page) {
  if (!page.addAccount.enabled() || MainTable == nullptr) return;
  F_Lalur_IdentificacaoConta_Detalhes.DataInicialApuracao = MainTable->fieldByName("DATA_INICIAL").value();
  F_Lalur_IdentificacaoConta_Detalhes.DataFinalApuracao = MainTable->fieldByName("DATA_FINAL").value();
  F_Lalur_IdentificacaoConta_Detalhes.NovoRegistro(Q_M010.dataset);
  reopenAccounts(page.book().tributo);
}

void TF_ApuracaoContabilDetalhe::B_ModM010Click(TaxBookPage& page) {
  // Changing needs a current account row, so an empty list does nothing.
  if (!page.changeAccount.enabled() || MainTable == nullptr || Q_M010.dataset.isEmpty()) return;
  F_Lalur_IdentificacaoConta_Detalhes.DataInicialApuracao = MainTable->fieldByName("DATA_INICIAL").value();
  F_Lalur_IdentificacaoConta_Detalhes.DataFinalApuracao = MainTable->fieldByName("DATA_FINAL").value();
  F_Lalur_IdentificacaoConta_Detalhes.AlteraRegistro(Q_M010.dataset);
}

void TF_ApuracaoContabilDetalhe::B_ExcluiM010Click(TaxBookPage& page) {
  // Unlike adding and changing, removing does not require a loaded assessment.
  if (!page.removeAccount.enabled() || Q_M010.dataset.isEmpty()) return;
  F_Lalur_IdentificacaoConta_Detalhes.ExcluiRegistro(Q_M010.dataset, true);
}

void TF_ApuracaoContabilDetalhe::Q_M010AfterOpen() {
  db::Dataset& accounts = Q_M010.dataset;
  // findField returns null for a missing column, so each format is set only when the column
  // exists.
  if (db::Field* cnpj = accounts.findField("CNPJ")) cnpj->editMask = "99.999.999/9999-99;0;_";
  if (db::Field* balance = accounts.findField("SALDO_INICIAL")) balance->displayFormat = ",0.00";
  const bool hasAccounts = !accounts.isEmpty();
  for (TaxBookPage* page : {&lalur, &lacs}) page->enableAccountActions(hasAccounts);
}

// A new account gets its id from the sequence, the current assessment, a zero balance, type "C",
// and the server's date as both creation and limit date. TIPO_TRIBUTO comes from the active tab
// and is left unset on the L210 tab.
void TF_ApuracaoContabilDetalhe::Q_M010AfterInsert() {
  db::Dataset& account = Q_M010.dataset;
  account.fieldByName("ID_LALUR_CONTAS_PARTEB")
      .setValue(data::ProximoSequencial(connection(), "KORVA_FIS.SQ_APURACAO_LALUR_CONTAS"));
  account.fieldByName("ID_APURACAO_CONTABIL").setValue(assessmentId());
  account.fieldByName("SALDO_INICIAL").setValue(std::int64_t{0});
  account.fieldByName("TIPO").setValue(std::string("C"));
  // The date comes from DataHoraServidor, not from the local clock.
  const db::Date today = data::DataHoraServidor(connection()).date();
  account.fieldByName("DATA_CRIACAO").setValue(today);
  account.fieldByName("DATA_LIMITE").setValue(today);
  const ui::TabSheet* active = PgC_LALUR_LACS_L210.activePage();
  if (active == &TBS_Lalur) account.fieldByName("TIPO_TRIBUTO").setValue(std::string(lalurBook.tributo));
  else if (active == &TBS_Lacs) account.fieldByName("TIPO_TRIBUTO").setValue(std::string(lacsBook.tributo));
}

// Q_M010BeforePost runs kAccountChecks over the account row; see kAccountChecks for the order and
// the stop on the first blank.
void TF_ApuracaoContabilDetalhe::Q_M010BeforePost() {
  db::Dataset& account = Q_M010.dataset;
  for (const AccountCheck& check : kAccountChecks) {
    if (!blank(account.fieldByName(check.column))) continue;
    application().messageBox(i18n::translatedText(*this, check.message), {}, ui::MessageIcon::Warning,
                             ui::MessageButtons::Ok);
    throw db::Abort();
  }
}

namespace {

// A period without dates (an empty quarter list) has no line to compute.
void totals(db::Connection& connection, const TaxBook& book, std::int64_t codigoEmpresa, const db::Value& dataInicial,
            const db::Value& dataFinal, std::int64_t idApuracaoContabil) {
  // Nothing is computed unless both dates are present, so a half-filled period also leaves the
  // totals alone.
  if (dataInicial.isNull() || dataFinal.isNull()) return;
  AtualizaTotalizadores(connection, book, {codigoEmpresa, dataInicial.asDate(), dataFinal.asDate(), idApuracaoContabil});
}

}  // namespace

void TF_ApuracaoContabilDetalhe::AtualizaTotalizadoresLaLur(std::int64_t codigoEmpresa, const db::Value& dataInicial,
                                                            const db::Value& dataFinal,
                                                            std::int64_t idApuracaoContabil) {
  // The LALUR and LACS wrappers differ only in the book they pass.
  totals(connection(), lalurBook, codigoEmpresa, dataInicial, dataFinal, idApuracaoContabil);
}

void TF_ApuracaoContabilDetalhe::AtualizaTotalizadoresLacs(std::int64_t codigoEmpresa, const db::Value& dataInicial,
                                                           const db::Value& dataFinal,
                                                           std::int64_t idApuracaoContabil) {
  totals(connection(), lacsBook, codigoEmpresa, dataInicial, dataFinal, idApuracaoContabil);
}

}  // namespace apuracao::assessment
