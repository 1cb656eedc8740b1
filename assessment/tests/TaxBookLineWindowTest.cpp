// The part A line window of both books on the tiny company's open assessment
// (first quarter of 2025), with a line catalogue, accounts, entries and part B
// accounts of its own: the derived line value, adding and removing accounts
// and entry links, the account search of equity-related lines, a failure
// while adding an account, the part B entry window's balances and checks,
// and the height rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assessment/TF_DemonstracaoLucro_Detalhes.h"
#include "assessment/TF_Detalhes_ParteB.h"
#include "assessment/TaxBookLineLinks.h"
#include "assessment/tests/TinyCompanyWindows.h"
#include "data/TableStatements.h"
#include "platform/db/Query.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/i18n/testing/TextsLeftInPortuguese.h"
#include "platform/ui/DatasetComponent.h"

namespace apuracao::assessment::testing {
namespace {

// The assessment that every period line and part B account below is inserted under, and that each
// window is pointed at through M_Linha.
constexpr std::int64_t kAssessment = 2;
// Company of every account and entry below, also handed to the window through M_Linha.
constexpr std::int64_t kCompany = 1;
// Lines of the first quarter: an addition, an exclusion, the equity-related 166.03 and plain 166.
constexpr std::int64_t kAdicao = 9101, kExclusao = 9102, kLinha16603 = 9103, kLinha166 = 9104;
// Accounts: a result account (group 4), an equity account (group 3), an asset account (group 1).
constexpr std::int64_t kResultado = 99002, kPatrimonio = 99003, kAtivo = 99005;
constexpr std::int64_t kParteB = 9301;  // part B account "PB1" of the book's tax

// Builds a db::Decimal from its text form; every expected amount in these tests is written this
// way.
db::Decimal dec(const char* text) { return db::Decimal::fromText(text); }

// Runs each test once per book given by INSTANTIATE_TEST_SUITE_P. Table names, key columns and the
// tax code come from that book, so the same seed rows and checks serve both books. The connection,
// app, host, search form and failures list are inherited from TinyCompanyWindows.
class TaxBookLineWindow : public TinyCompanyWindows, public ::testing::WithParamInterface<const TaxBook*> {
 protected:
  // Catalogue rows go in before the period rows, because each period row refers to a catalogue key
  // (9001 to 9004). The period ids 9101 to 9104 are the kAdicao to kLinha166 constants.
  TaxBookLineWindow() {
    const TaxBook& b = book();
    const std::string cat(b.catalogueTable), period(b.periodTable);
    connection.execute(
        "INSERT INTO " + cat + " (" + std::string(b.catalogueKey) +
        ", CODIGO_LANCAMENTO, DESCRICAO_LANCAMENTO, TIPO, TIPO_LANCAMENTO, TABELA, DATA_INICIO) VALUES"
        " (9001, '93.01', 'Adição de teste', 'E', 'A', 'T', '2000-01-01'),"
        " (9002, '93.02', 'Exclusão de teste', 'E', 'E', 'T', '2000-01-01'),"
        " (9003, '166.03', 'Relacionamento patrimonial', 'E', 'A', 'T', '2000-01-01'),"
        " (9004, '166', 'Outra linha', 'E', 'A', 'T', '2000-01-01')");
    // The addition and exclusion lines start at 5 and the two 166 lines at 0, so a derivation that
    // stores nothing leaves the 5 visible (see FailedAdditionIsShownAndStoresNothing).
    connection.execute("INSERT INTO " + period + " (" + std::string(b.periodKey) +
                       ", ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL, " + std::string(b.catalogueKey) +
                       ", VALOR, HISTORICO) VALUES"
                       " (9101, 2, '2025-01-01', '2025-03-31', 9001, 5, NULL),"
                       " (9102, 2, '2025-01-01', '2025-03-31', 9002, 5, NULL),"
                       " (9103, 2, '2025-01-01', '2025-03-31', 9003, 0, NULL),"
                       " (9104, 2, '2025-01-01', '2025-03-31', 9004, 0, NULL)");
    // Two parents without SEQUENCIAL_PAI (99001, 99004) with children 99002 and 99003 under 99001
    // and 99005 under 99004. Only the children are linked in the tests.
    connection.execute(
        "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO,"
        " SEQUENCIAL_PAI, GRUPO_CONTAS, ATIVA) VALUES"
        " (99001, 1, 99001, '9.1', 'Resultado de teste', NULL, 4, 1),"
        " (99002, 1, 99002, '9.1.1', 'Receita de teste', 99001, 4, 1),"
        " (99003, 1, 99003, '9.1.2', 'Reserva de teste', 99001, 3, 1),"
        " (99004, 1, 99004, '1.9', 'Ativo de teste', NULL, 1, 1),"
        " (99005, 1, 99005, '1.9.1', 'Caixa de teste', 99004, 1, 1)");
    // Q1: 60.05 + 40.02 debit on the result account; a closing entry and an April entry do not count.
    connection.execute(
        "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM, DOCUMENTO,"
        " COMPLEMENTO, VALOR) VALUES"
        " (990001, 1, '2025-02-10', 1, 'D1', 'Primeiro', 60.05),"
        " (990002, 1, '2025-03-05', 1, 'D2', 'Segundo', 40.02),"
        " (990003, 1, '2025-03-31', 9, 'D3', 'Encerramento', 100.07),"
        " (990004, 1, '2025-04-02', 1, 'D4', 'Abril', 7)");
    // Per entry: 990001 debits the result account 60.05 against the asset account, 990002 debits
    // it 40.02 against the equity account, the closing entry credits it 100.07 and the April entry
    // debits it 7. Only the first two fall in the quarter and count, which gives 100.07 D.
    connection.execute(
        "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
        " ID_FILIAL, TIPO, VALOR) VALUES"
        " (9900011, 990001, 99002, NULL, 'D', 60.05), (9900012, 990001, 99005, NULL, 'C', 60.05),"
        " (9900021, 990002, 99002, NULL, 'D', 40.02), (9900022, 990002, 99003, NULL, 'C', 40.02),"
        " (9900031, 990003, 99002, NULL, 'C', 100.07), (9900032, 990003, 99003, NULL, 'D', 100.07),"
        " (9900041, 990004, 99002, NULL, 'D', 7), (9900042, 990004, 99005, NULL, 'C', 7)");
    // Both part B accounts carry the book's tax code, so each book sees its own pair. PB1 starts
    // at 1000 and PB2 at 0, both on side C. PartBEntryWindow flips PB1's side.
    connection.execute(
        "INSERT INTO APURACAO_LALUR_CONTAS_PARTEB (ID_LALUR_CONTAS_PARTEB, ID_APURACAO_CONTABIL, CODIGO_CONTA,"
        " DESCRICAO, SALDO_INICIAL, TIPO, TIPO_TRIBUTO) VALUES"
        " (9301, 2, 'PB1', 'CONTA PARTE B', 1000, 'C', '" + std::string(b.tributo) + "'),"
        " (9302, 2, 'PB2', 'OUTRA CONTA', 0, 'C', '" + std::string(b.tributo) + "')");

    // Reads a single period line joined to its catalogue row, chosen by the :linha parameter that
    // onLine sets before opening.
    line.dataset.sql.assign({"SELECT p." + std::string(b.periodKey) +
                                 ", p.ID_APURACAO_CONTABIL, p.DATA_INICIAL, p.DATA_FINAL, p." +
                                 std::string(b.catalogueKey) +
                                 ", p.VALOR, p.HISTORICO, t.CODIGO_LANCAMENTO, t.DESCRICAO_LANCAMENTO",
                             "FROM " + period + " p JOIN " + cat + " t ON t." + std::string(b.catalogueKey) +
                                 " = p." + std::string(b.catalogueKey),
                             "WHERE p." + std::string(b.periodKey) + " = :linha"});
    // key owns the string that columns points into, so it must outlive the setTableStatements
    // call.
    const std::string key(b.periodKey);
    const char* columns[] = {key.c_str(), "VALOR", "HISTORICO"};
    // Gives the dataset the statements for writing the period table's key, VALOR and HISTORICO
    // back, so the window can save its line.
    data::setTableStatements(line.dataset, b.periodTable, b.periodKey, columns);
    // VALOR is typed as Decimal so that asDecimal reads compare exactly with dec() values.
    line.dataset.defineField("VALOR", db::FieldType::Decimal);
  }

  // Either lalurBook or lacsBook, depending on the instantiation running.
  const TaxBook& book() const { return *GetParam(); }

  // Opens the line window on line `id` and runs `script` there; the script leaves it open, this closes it.
  void onLine(std::int64_t id, const std::function<void(TF_DemonstracaoLucro_Detalhes&)>& script) {
    // Closes the dataset before the new :linha takes effect, and reopens it on that one row, which
    // becomes the record handed to AlteraRegistro.
    line.dataset.close();
    line.dataset.setParam("linha", id);
    line.dataset.open();
    // The counter gives each window created in one test its own name (F_Linha1, F_Linha2, …), as
    // several tests call onLine more than once.
    auto& w = app.create<TF_DemonstracaoLucro_Detalhes>("F_Linha" + std::to_string(++opened_), connection, book(), lineSource);
    w.M_Linha = {.idApuracaoContabil = kAssessment, .codigoEmpresa = kCompany, .trimestre = 0};
    bool shown = false;
    // The handler must be registered before AlteraRegistro, which shows the window modally. The
    // script runs inside it, and `shown` proves the window actually appeared.
    host.onModal(lineWindowNames(book()).form, [&](ui::Form& f) {
      shown = true;
      auto& window = static_cast<TF_DemonstracaoLucro_Detalhes&>(f);
      script(window);
      // A changed record makes leaving ask the IDS_1 question. It is answered No in advance so the
      // click below closes without saving, leaving only what the window itself stored.
      if (data::RegistroAlterado(window.MainTable))
        host.answer(TF_DemonstracaoLucro_Detalhes::IDS_1, ui::ModalResult::No);
      EXPECT_TRUE(ui::user::click(window.B_Sair));
    });
    // Returns once the modal window is closed; the window is then released.
    w.AlteraRegistro(line.dataset);
    w.release();
    EXPECT_TRUE(shown);
  }

  // The search shows; `offered` gets its first column; the row whose first column is `code` is
  // picked (none when 0: cancelled).
  void pickInSearch(std::int64_t code, std::vector<std::string>* offered = nullptr) {
    // Every row is scanned, so `offered` gets the whole list. A null first column is recorded as
    // empty text. code 0 never matches a row, so Cancel is clicked and nothing is picked.
    host.onModal("TF_PesquisaGlobal5", [this, code, offered](ui::Form&) {
      db::Dataset& rows = search.Query;
      bool found = false;
      for (std::size_t i = 0; i < rows.recordCount(); ++i) {
        const db::Value& shown = rows.valueAt(i, rows.field(0));
        if (offered != nullptr) offered->push_back(shown.isNull() ? std::string() : shown.asText());
        if (code != 0 && !shown.isNull() && shown.asText() == std::to_string(code)) {
          ASSERT_TRUE(ui::user::selectRow(search.DBGrid1, i));
          found = true;
        }
      }
      if (found) ASSERT_TRUE(ui::user::click(search.B_OK));
      else ASSERT_TRUE(ui::user::click(search.B_Cancela));
    });
  }

  void addAccount(TF_DemonstracaoLucro_Detalhes& w, std::int64_t conta) {
    // Accounts are added from the TBS_ContasM310 page, index 1 of PGC_Contas. It is chosen only
    // when not active already.
    if (w.PGC_Contas.activePage() != &w.TBS_ContasM310) {
      ASSERT_TRUE(ui::user::choose(w.PGC_Contas, 1));
    }
    // The search handler is registered first, because B_Add opens the search modally.
    pickInSearch(conta);
    ASSERT_TRUE(ui::user::click(w.B_Add));
  }

  // Closes a detail window without saving.
  void leave(framework::TF_DetailGrid5& f) {
    // Answering No to IDS_1 discards pending edits before B_Sair closes the form.
    if (data::RegistroAlterado(f.MainTable)) host.answer(framework::TF_DetailGrid5::IDS_1, ui::ModalResult::No);
    EXPECT_TRUE(ui::user::click(f.B_Sair));
  }

  std::int64_t count(const std::string& sql) { return db::Query(connection, sql).scalar().asInt(); }
  // Reads the stored VALOR from the database, not the window's dataset, so each check covers what
  // was saved.
  db::Decimal valorLinha(std::int64_t id) {
    db::Query q(connection, "SELECT VALOR FROM " + std::string(book().periodTable) + " WHERE " +
                                std::string(book().periodKey) + " = " + std::to_string(id));
    return q.scalar().asDecimal();
  }
  // Both counts cover the whole table, not one line's rows, which is exact here since only one
  // line gets links in each test.
  std::int64_t links() { return count("SELECT COUNT(*) FROM " + std::string(book().entriesTable)); }
  std::int64_t accountRows() { return count("SELECT COUNT(*) FROM " + std::string(book().accountsTable)); }
  // Inserts a part B entry directly into the book's table. `valor` goes into the SQL unquoted and
  // must be numeric text; `tipo` is quoted.
  void partBEntry(std::int64_t key, std::int64_t linha, std::int64_t conta, const char* valor, const char* tipo) {
    connection.execute("INSERT INTO " + std::string(book().partBEntriesTable) + " (" +
                       std::string(book().partBEntriesKey) + ", " + std::string(book().periodKey) + ", " +
                       std::string(book().partBEntriesAccount) + ", VALOR, TIPO) VALUES (" + std::to_string(key) +
                       ", " + std::to_string(linha) + ", " + std::to_string(conta) + ", " + valor + ", '" + tipo +
                       "')");
  }

  // line must be declared before lineSource, which takes the address of line.dataset during member
  // initialisation.
  ui::DatasetComponent& line = app.create<ui::DatasetComponent>("Q_Linha", connection);
  ui::DataSource& lineSource = app.create<ui::DataSource>("DS_Linha", &line.dataset);

 private:
  int opened_ = 0;
};

// The value of the addition line with the result account (100.07 D, group 4) and a part B entry
// of 30.01 C, as the test sums it; the exclusion line negates it; a line without links gets 0.
TEST_P(TaxBookLineWindow, DerivedValueToTheCent) {
  // 60.05 + 40.02 = 100.07 from the result account, minus the 30.01 C part B entry, gives 70.06.
  const db::Decimal expected = dec("60.05") + dec("40.02") - dec("30.01");
  // Key 9001, on the addition line, for account PB1.
  partBEntry(9001, kAdicao, kParteB, "30.01", "C");
  onLine(kAdicao, [&](TF_DemonstracaoLucro_Detalhes& w) {
    addAccount(w, kResultado);
    // The account row holds the quarter's debit total only. The closing credit of 100.07 and the
    // April debit of 7 are not in it.
    EXPECT_EQ(w.Q_M310.dataset.fieldByName("VALOR").asDecimal(), dec("100.07"));
    EXPECT_EQ(w.Q_M310.dataset.fieldByName("TIPO").asString(), "D");
    EXPECT_EQ(w.linha().fieldByName("VALOR").asDecimal(), expected);
    EXPECT_FALSE(w.DBE_Valor.enabled()) << "a derived value is not typed";
  });
  // After the window closes, the stored line holds the same 70.06.
  EXPECT_EQ(valorLinha(kAdicao), expected);

  // Same links on the exclusion line, an equity account counting negated.
  connection.execute("INSERT INTO " + std::string(book().accountsTable) + " VALUES (77, " +
                     std::to_string(kExclusao) + ", 99002, 100.07, 'D')");
  // Row 77 links the result account to the exclusion line directly in the accounts table,
  // bypassing the window, with the same 30.01 C part B entry. AtualizaValorLinha derives and
  // stores the value.
  partBEntry(9002, kExclusao, kParteB, "30.01", "C");
  // The exclusion line gives the addition line's amount negated: −70.06.
  EXPECT_EQ(AtualizaValorLinha(connection, book(), kExclusao), -expected);
  EXPECT_EQ(valorLinha(kExclusao), -expected);
  // Moving account 99002 to group 3 changes how it counts. The same links then give 100.07 + 30.01
  // = 130.08.
  connection.execute("UPDATE CONTA_CONTABIL SET GRUPO_CONTAS = 3 WHERE CODIGO_CONTA_CONTABIL = 99002");
  EXPECT_EQ(AtualizaValorLinha(connection, book(), kExclusao), dec("100.07") + dec("30.01"));

  // No links: 0, stored.
  EXPECT_EQ(AtualizaValorLinha(connection, book(), kLinha166), db::Decimal());
  EXPECT_EQ(valorLinha(kLinha166), db::Decimal());
  // gtest evaluates the streamed message only when the check fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_P(TaxBookLineWindow, AddingAndRemovingAccountsAndLinks) {
  onLine(kAdicao, [&](TF_DemonstracaoLucro_Detalhes& w) {
    // One link for each quarter entry touching the account, 990001 and 990002, while the closing
    // and April entries stay unlinked.
    addAccount(w, kResultado);
    // One link per entry of the period: the closing and the April entries are left out.
    EXPECT_EQ(links(), 2);
    // Q_M312 lists those two links, and its totals repeat the account row's 100.07 D.
    EXPECT_EQ(w.Q_M312.dataset.recordCount(), 2u);
    EXPECT_EQ(w.Q_M312.dataset.fieldByName("VALOR_TOTAL").asDecimal(), dec("100.07"));
    EXPECT_EQ(w.Q_M312.dataset.fieldByName("TIPO_TOTAL").asString(), "D");

    // Already listed: nothing happens.
    addAccount(w, kResultado);
    // The second pick of an account already listed adds neither an account row nor links.
    EXPECT_EQ(accountRows(), 1);
    EXPECT_EQ(links(), 2);

    // Removing one link recomputes the account row, then the line.
    ASSERT_TRUE(w.Q_M312.dataset.locate("NUMERO_LANCAMENTO", db::Value(990001)));
    host.answer(TF_DemonstracaoLucro_Detalhes::kExcluir, ui::ModalResult::Yes);
    ASSERT_TRUE(ui::user::click(w.btnExcluiLanc));
    EXPECT_EQ(links(), 1);
    // The account row and the stored line both fall to the remaining 40.02.
    EXPECT_EQ(w.Q_M310.dataset.fieldByName("VALOR").asDecimal(), dec("40.02"));
    EXPECT_EQ(valorLinha(kAdicao), dec("40.02"));

    // Removing the account (No first: nothing), then adding it again links every item again.
    host.answer(TF_DemonstracaoLucro_Detalhes::kExcluir, ui::ModalResult::No);
    ASSERT_TRUE(ui::user::click(w.B_Exclui));
    EXPECT_EQ(accountRows(), 1);
    host.answer(TF_DemonstracaoLucro_Detalhes::kExcluir, ui::ModalResult::Yes);
    ASSERT_TRUE(ui::user::click(w.B_Exclui));
    // Once no account is left, the line stores zero and its value becomes editable again.
    EXPECT_EQ(accountRows(), 0);
    EXPECT_EQ(valorLinha(kAdicao), db::Decimal());
    EXPECT_TRUE(w.DBE_Valor.enabled());
    // Clears the links that outlive the removed account, so the re-addition starts from none and
    // the count of 2 is exact.
    connection.execute("DELETE FROM " + std::string(book().entriesTable));  // the database's rule, not ours
    addAccount(w, kResultado);
    // Re-adding relinks both quarter entries and restores 100.07.
    EXPECT_EQ(links(), 2);
    EXPECT_EQ(valorLinha(kAdicao), dec("100.07"));
  });
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_P(TaxBookLineWindow, AnEntryWithTwoItemsOnTheAccountIsLinkedAndCountedOnce) {
  // Entry 990005, dated within the quarter, debits the result account twice (10 and 5) against a
  // 15 credit on the asset account.
  connection.execute(
      "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM, DOCUMENTO, COMPLEMENTO,"
      " VALOR) VALUES (990005, 1, '2025-03-10', 1, 'D5', 'Dois itens', 15)");
  connection.execute(
      "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
      " ID_FILIAL, TIPO, VALOR) VALUES (9900051, 990005, 99002, NULL, 'D', 10), (9900052, 990005, 99002, NULL, 'D', 5),"
      " (9900053, 990005, 99005, NULL, 'C', 15)");
  onLine(kAdicao, [&](TF_DemonstracaoLucro_Detalhes& w) {
    addAccount(w, kResultado);
    // Three links, one per entry rather than per item, while both items still count: 100.07 + 10 +
    // 5 = 115.07.
    EXPECT_EQ(links(), 3);
    EXPECT_EQ(w.Q_M310.dataset.fieldByName("VALOR").asDecimal(), dec("115.07"));
    EXPECT_EQ(valorLinha(kAdicao), dec("115.07"));
    // Removing another link recomputes from the rest: the two-item entry still counts once.
    ASSERT_TRUE(w.Q_M312.dataset.locate("NUMERO_LANCAMENTO", db::Value(990001)));
    host.answer(TF_DemonstracaoLucro_Detalhes::kExcluir, ui::ModalResult::Yes);
    ASSERT_TRUE(ui::user::click(w.btnExcluiLanc));
    // Dropping 990001's 60.05 leaves 40.02 + 15 = 55.02.
    EXPECT_EQ(valorLinha(kAdicao), dec("55.02"));
  });
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_P(TaxBookLineWindow, EquityRelatedLineOffersAssetAccounts) {
  const std::string asset = std::to_string(kAtivo), result = std::to_string(kResultado);
  for (const auto& [id, offersAssets] : {std::pair{kLinha16603, true}, std::pair{kLinha166, false}}) {
    std::vector<std::string> offered;
    onLine(id, [&](TF_DemonstracaoLucro_Detalhes& w) {
      // Page 1 is the accounts page. Passing 0 to pickInSearch cancels the search that B_Add
      // opens.
      ASSERT_TRUE(ui::user::choose(w.PGC_Contas, 1));
      pickInSearch(0, &offered);
      ASSERT_TRUE(ui::user::click(w.B_Add));
    });
    EXPECT_EQ(std::count(offered.begin(), offered.end(), asset), offersAssets ? 1 : 0) << id;
    EXPECT_EQ(std::count(offered.begin(), offered.end(), result), 1) << id;
    // A cancelled search stores no account row, on either line.
    EXPECT_EQ(accountRows(), 0) << "nothing picked, nothing added";
  }
  EXPECT_TRUE(failures.empty()) << failures.front();
}

// A step of adding an account fails (the entry links' sequence is missing): the failure is shown on
// both books and nothing of the addition is stored.
TEST_P(TaxBookLineWindow, FailedAdditionIsShownAndStoresNothing) {
  // Without the links' sequence, generating link keys fails. On PostgreSQL the sequence itself is
  // dropped; otherwise its row in SEQUENCIA is deleted.
  const std::string sequence(book().entriesSequence);
  if (connection.isPostgresql()) connection.execute("DROP SEQUENCE " + sequence);
  else connection.execute("DELETE FROM SEQUENCIA WHERE NOME = '" + sequence + "'");
  onLine(kAdicao, [&](TF_DemonstracaoLucro_Detalhes& w) {
    addAccount(w, kResultado);
    // The account grid stays empty and the window's line keeps its starting 5.
    EXPECT_TRUE(w.Q_M310.dataset.isEmpty());
    EXPECT_EQ(w.linha().fieldByName("VALOR").asDecimal(), dec("5"));
  });
  // Exactly one failure is shown. The checks after it prove that no account row, no link and no
  // new line value were stored.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(accountRows(), 0);
  EXPECT_EQ(links(), 0);
  EXPECT_EQ(valorLinha(kAdicao), dec("5"));
}

TEST_P(TaxBookLineWindow, HeightFollowsThePage) {
  onLine(kAdicao, [&](TF_DemonstracaoLucro_Detalhes& w) {
    // The window opens on the part B page (index 0) at kAlturaParteB with pM312 hidden. The
    // accounts page switches to kAlturaContas and shows pM312, and going back restores the first
    // height.
    EXPECT_EQ(w.PGC_Contas.activePage(), &w.TBS_ParteB);
    EXPECT_EQ(w.height(), TF_DemonstracaoLucro_Detalhes::kAlturaParteB);
    EXPECT_FALSE(w.pM312.visible());
    ASSERT_TRUE(ui::user::choose(w.PGC_Contas, 1));
    EXPECT_EQ(w.height(), TF_DemonstracaoLucro_Detalhes::kAlturaContas);
    EXPECT_TRUE(w.pM312.visible());
    ASSERT_TRUE(ui::user::choose(w.PGC_Contas, 0));
    EXPECT_EQ(w.height(), TF_DemonstracaoLucro_Detalhes::kAlturaParteB);
  });
}

// Part B entries: balances before the entry, one entry per account and line, the two save errors.
TEST_P(TaxBookLineWindow, PartBEntryWindow) {
  partBEntry(9001, kExclusao, kParteB, "300", "C");  // another line of the same quarter
  // Each book shows its own part B form, so the modal handler waits on that name.
  const char* form = book().kind == TaxBookKind::Lalur ? "TF_Detalhes_ParteB" : "TF_Detalhes_ParteB_Lacs";
  // Opens the line and clicks btnAdd for a new entry, or B_ModM3002T to edit the current one. The
  // part B form's handler is registered first, since either button shows it modally.
  const auto entry = [&](std::int64_t linha, bool novo, const std::function<void(TF_Detalhes_ParteB&)>& script) {
    onLine(linha, [&](TF_DemonstracaoLucro_Detalhes& w) {
      host.onModal(form, [&](ui::Form& f) { script(static_cast<TF_Detalhes_ParteB&>(f)); });
      ASSERT_TRUE(ui::user::click(novo ? w.btnAdd : w.B_ModM3002T));
    });
  };
  // PB1's 1000 on side C plus the 300 C entry on the exclusion line gives 1300. With PB1 on side
  // D, −1000 + 300 = −700.
  for (const auto& [side, disponivel] : {std::pair{"C", "1300"}, std::pair{"D", "-700"}}) {
    connection.execute(std::string("UPDATE APURACAO_LALUR_CONTAS_PARTEB SET TIPO = '") + side +
                       "' WHERE ID_LALUR_CONTAS_PARTEB = 9301");
    // Typing the code and moving focus looks the account up. The balance before this entry shows
    // the other line's 300 C.
    entry(kAdicao, true, [&](TF_Detalhes_ParteB& p) {
      ASSERT_TRUE(ui::user::type(p.edtCodigo, "PB1"));
      ASSERT_TRUE(ui::user::focus(p.edtValorLancamento));
      EXPECT_EQ(p.DBTCodigo.text(), "CONTA PARTE B");
      const db::Dataset& saldo = p.Q_AtualizaLancamentos.dataset;
      EXPECT_EQ(saldo.fieldByName("LANCAMENTO").asDecimal(), dec("300")) << side;
      EXPECT_EQ(saldo.fieldByName("TIPO").asString(), "C") << side;
      EXPECT_EQ(saldo.fieldByName("DISPONIVEL").asDecimal(), dec(disponivel)) << side;
      EXPECT_EQ(p.lbTipo.caption(), "C") << side;
      leave(p);
    });
  }
  // The account already has an entry in the exclusion line: refused there, except for that entry itself.
  entry(kExclusao, true, [&](TF_Detalhes_ParteB& p) {
    host.answer(TF_Detalhes_ParteB::kContaInvalida, ui::ModalResult::Ok);
    ASSERT_TRUE(ui::user::type(p.edtCodigo, "PB1"));
    ui::user::focus(p.edtValorLancamento);
    EXPECT_TRUE(p.edtCodigo.text().empty());
    host.answer(framework::TF_DetailGrid5::IDS_1, ui::ModalResult::No);
    ASSERT_TRUE(ui::user::click(p.B_Sair));
  });
  // The search offers only the accounts without an entry in the line.
  entry(kExclusao, true, [&](TF_Detalhes_ParteB& p) {
    std::vector<std::string> offered;
    host.onModal("TF_PesquisaGlobal5", [&](ui::Form&) {
      db::Dataset& rows = search.Query;
      for (std::size_t i = 0; i < rows.recordCount(); ++i) offered.push_back(rows.valueAt(i, rows.field(0)).asText());
      ASSERT_TRUE(ui::user::click(search.B_OK));
    });
    ASSERT_TRUE(ui::user::click(p.B_CodPadraoParteB));
    EXPECT_EQ(offered, std::vector<std::string>{"PB2"});
    EXPECT_EQ(p.DBTCodigo.text(), "OUTRA CONTA");
    host.answer(framework::TF_DetailGrid5::IDS_1, ui::ModalResult::No);
    ASSERT_TRUE(ui::user::click(p.B_Sair));
  });
  // Editing the existing entry disables the code search. The prior movement shows zero, since the
  // entry being edited is not counted against itself.
  entry(kExclusao, false, [&](TF_Detalhes_ParteB& p) {
    EXPECT_FALSE(p.B_CodPadraoParteB.enabled());
    EXPECT_EQ(p.Q_AtualizaLancamentos.dataset.fieldByName("LANCAMENTO").asDecimal(), db::Decimal());
    leave(p);
  });
  // The save errors, then a saved entry and the line's value derived with it.
  entry(kAdicao, true, [&](TF_Detalhes_ParteB& p) {
    ASSERT_TRUE(ui::user::type(p.edtCodigo, "PB2"));
    ASSERT_TRUE(ui::user::click(p.B_Grava));
    ASSERT_TRUE(ui::user::type(p.edtValorLancamento, "12,5"));
    ASSERT_TRUE(ui::user::click(p.B_Grava));
    ASSERT_TRUE(ui::user::choose(p.cxTipoLancamento, 1));
    ASSERT_TRUE(ui::user::click(p.B_Grava));
  });
  // The failures arrive in the order the saves were tried.
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0], TF_Detalhes_ParteB::kSemValor);
  EXPECT_EQ(failures[1], TF_Detalhes_ParteB::kSemTipo);
  // Exactly one entry was stored for the addition line and PB2.
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + std::string(book().partBEntriesTable) + " WHERE " +
                  std::string(book().periodKey) + " = 9101 AND " + std::string(book().partBEntriesAccount) +
                  " = 9302"),
            1);
  // The addition line has no accounts, so the text "12,5" stored as 12.5 becomes the line's whole
  // value.
  EXPECT_EQ(valorLinha(kAdicao), dec("12.5"));
}

TEST_P(TaxBookLineWindow, InEnglishNoPortugueseIsLeft) {
  // The dispatcher is created under the name the forms look up.
  auto& dispatcher = app.create<i18n::LanguageDispatcher>("siLangDispatcher_Main");
  dispatcher.setActiveLanguage(3);
  const char* form = book().kind == TaxBookKind::Lalur ? "TF_Detalhes_ParteB" : "TF_Detalhes_ParteB_Lacs";
  onLine(kAdicao, [&](TF_DemonstracaoLucro_Detalhes& w) {
    // Returns the window's texts still in Portuguese; "D/C" and "Total" are accepted as they are.
    EXPECT_EQ(i18n::testing::textsLeftInPortuguese(dispatcher, w, i18n::Language::English, {"D/C", "Total"}),
              std::vector<std::string>{});
    host.onModal(form, [&](ui::Form& f) {
      auto& p = static_cast<TF_Detalhes_ParteB&>(f);
      EXPECT_EQ(i18n::testing::textsLeftInPortuguese(dispatcher, p, i18n::Language::English, {"...", "D/C"}),
                std::vector<std::string>{});
      host.answer("Do you save record?", ui::ModalResult::No);  // a new row counts as changed
      ASSERT_TRUE(ui::user::click(p.B_Sair));
    });
    // btnAdd opens the part B form, which is checked the same way inside its handler.
    ASSERT_TRUE(ui::user::click(w.btnAdd));
  });
}

// Each instantiation is named after its book, e.g. TaxBookLineWindow/Books.DerivedValueToTheCent/
// followed by the book's name.
INSTANTIATE_TEST_SUITE_P(Books, TaxBookLineWindow, ::testing::Values(&lalurBook, &lacsBook),
                         [](const auto& param) { return std::string(param.param->name); });

}  // namespace
}  // namespace apuracao::assessment::testing
