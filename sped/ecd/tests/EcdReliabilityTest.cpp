// What a hostile or unlucky user can put in the database does not break the
// file: texts that look like separators, line breaks and records; amounts no
// ERP column holds; entries posted by someone else while the run reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "sped/ecd/tests/EcdFixture.h"
#include "sped/ecd/tests/SpedLineChecks.h"
#include "sped/ecd/tests/TinyCompanyRun.h"

namespace apuracao::sped::ecd::testing {
namespace {

TEST_F(EcdTest, HostileTextsKeepTheRecordsIntact) {
  // Bound, so the control characters reach the columns as they are (a server's text
  // holds no NUL: there the description just ends before it).
  const auto store = [&](const std::string& statement, const std::string& text) {
    db::Query update(connection, statement);
    update.setParam("texto", text);
    update.execute();
  };
  store("UPDATE EMPRESA SET RAZAO_SOCIAL = :texto WHERE CODIGO_EMPRESA = 1", "Empresa QTD_LIN_J900|9999|1|\r\n|0000|X");
  store("UPDATE CONTA_CONTABIL SET DESCRICAO = :texto WHERE CODIGO_CONTA_CONTABIL = 3",
        std::string("Caixa|QTD_LIN_I990|\n\0fim", 24));
  store("UPDATE LANCAMENTO_CONTABIL SET COMPLEMENTO = :texto WHERE ID_LANCAMENTO_CONTABIL = 3", "a|b\rc\t");
  store("UPDATE HISTORICO SET DESCRICAO = :texto WHERE ID_HISTORICO = 1", "Venda|I200|");
  const std::vector<std::string> lines = generate(parameters());
  expectConsistentSpedFile(lines);  // one record per line, every count in block 9 and the closings right
  expectI200MatchesI250(lines);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.rfind('|'), line.size() - 1) << line;
    EXPECT_EQ(line.find("|QTD_LIN_"), std::string::npos) << line;
  }
  EXPECT_THAT(recordsOf(lines, "9999"), ::testing::SizeIs(1));
  EXPECT_THAT(recordsOf(lines, "0000").front(), ::testing::HasSubstr("|Empresa QTD_LIN_J900 9999 1    0000 X|"));
  const std::string j900 = recordsOf(lines, "J900").front();
  EXPECT_THAT(j900, ::testing::HasSubstr("|" + std::to_string(lines.size()) + "|"));  // the total, not the name's text
}

// Amounts no ERP column holds fail the run with the account or entry to
// correct, instead of "1E30" in a file that reports success.
TEST_F(EcdTest, AnAmountNoErpColumnHoldsNamesWhereItIs) {
  struct Case {
    const char* amount;
    const char* named;
  } cases[] = {
      {"1e30", "Conta 1.1.01: the number 1000000000000000000000000000000 cannot be written"},  // first in balances
      {"10.005", "Lançamento 2, conta 1.1.01: valor fora da precisão da coluna VALOR (15,2): 10,005"},
  };
  if (connection.isPostgresql()) {
    // A server keeps the column's precision itself: such amounts never get stored.
    EXPECT_ANY_THROW(sql("UPDATE ITEM_LANCAMENTO_CONTABIL SET VALOR = 1e30 WHERE ID_ITEM_LANCAMENTO = 3"));
    sql("UPDATE ITEM_LANCAMENTO_CONTABIL SET VALOR = 10.005 WHERE ID_ITEM_LANCAMENTO = 3");
    db::Query stored(connection, "SELECT VALOR FROM ITEM_LANCAMENTO_CONTABIL WHERE ID_ITEM_LANCAMENTO = 3");
    EXPECT_EQ(stored.scalar().asDecimal(), db::Decimal::fromText("10.01"));
    return;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    sql(std::string("UPDATE ITEM_LANCAMENTO_CONTABIL SET VALOR = ") + c.amount + " WHERE ID_ITEM_LANCAMENTO = 3");
    const EcdResult result = run(parameters());
    ASSERT_EQ(result.outcome, EcdOutcome::Failed);
    EXPECT_THAT(result.error, ::testing::HasSubstr(c.named));
    EXPECT_TRUE(folder.files().empty());
  }
  // An amount that no decimal holds is refused by the database itself.
  EXPECT_ANY_THROW(sql("UPDATE ITEM_LANCAMENTO_CONTABIL SET VALOR = 1e308 WHERE ID_ITEM_LANCAMENTO = 3"));
}

// On a database file the record groups run on threads of their own (with
// more than one core): a failure inside a group (an item amount in I250), or
// in the run's own thread while the groups still run (a balance in I155),
// still fails the run with its message, stops and waits for the groups, and
// leaves the old target as it was and no working or group file behind.
TEST(EcdGroupsApart, AFailureInOrBesideAGroupLeavesTheTargetAsItWas) {
  if (erp::testing::onPostgresql()) GTEST_SKIP() << "a server keeps the column's precision: no such amount is stored";
  const struct {
    const char* amount;
    const char* named;
  } cases[] = {
      {"10.005", "Lançamento 2, conta 1.1.01: valor fora da precisão da coluna VALOR (15,2): 10,005"},
      {"1e30", "Conta 1.1.01: the number 1000000000000000000000000000000 cannot be written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    db::Connection filled = erp::testing::emptyErpDatabase();
    filled.execute(kFixtureRows);
    filled.execute(std::string("UPDATE ITEM_LANCAMENTO_CONTABIL SET VALOR = ") + c.amount +
                   " WHERE ID_ITEM_LANCAMENTO = 3");
    ScratchFolder folder;
    erp::testing::SharedSessions sessions = erp::testing::sharedSessions(std::move(filled), folder.path());
    const std::filesystem::path out = folder / "out";  // the database stays beside it
    std::filesystem::create_directory(out);
    sped::testing::writeBytes(out / "ECD.txt", "old file");
    const EcdResult result = runEcd(sessions.first, fixtureParameters(out / "ECD.txt"), ecdLayout("9.00"));
    ASSERT_EQ(result.outcome, EcdOutcome::Failed);
    EXPECT_THAT(result.error, ::testing::HasSubstr(c.named));
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(out)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{"ECD.txt"});
    EXPECT_EQ(sped::testing::readBytes(out / "ECD.txt"), "old file");
  }
}

// The run reads one snapshot: an entry another user posts meanwhile is in no
// record, so the balances still agree with the entries; and a user holding the
// write lock does not make the run wait or fail.
TEST(EcdSnapshot, OtherUsersWorkDuringARunDoesNotReachTheFile) {
  ScratchFolder folder;
  // Two sessions on one database: a server's, or a file's (memory has one session only).
  auto [reader, other] = erp::testing::sharedSessions(erp::testing::erpDatabaseWithTinyCompany(), folder.path());

  EcdParameters p = tinyCompanyParameters(folder / "ECD.txt");
  {
    const db::Transaction held(other);  // another user's write lock for the whole run
    other.execute("UPDATE EMPRESA SET RAZAO_SOCIAL = RAZAO_SOCIAL WHERE CODIGO_EMPRESA = 2");
    const EcdResult locked = runEcd(reader, p, ecdLayout("9.00"));
    EXPECT_EQ(locked.outcome, EcdOutcome::Completed) << locked.error;
  }
  bool postedOnce = false;
  p.progress.processMessages = [&] {
    if (postedOnce) return;
    postedOnce = true;
    db::Transaction post(other);
    other.execute(
        "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, DOCUMENTO)"
        " VALUES (900001, 1, '2024-06-15', 'OUTRO');"
        "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
        "  ID_FILIAL, TIPO, VALOR)"
        " SELECT 900001, 900001, CODIGO_CONTA_CONTABIL, 0, 'D', 777.77 FROM ITEM_LANCAMENTO_CONTABIL"
        "  WHERE ID_ITEM_LANCAMENTO = (SELECT MIN(ID_ITEM_LANCAMENTO) FROM ITEM_LANCAMENTO_CONTABIL)");
    post.commit();
  };
  const EcdResult result = runEcd(reader, p, ecdLayout("9.00"));
  ASSERT_EQ(result.outcome, EcdOutcome::Completed) << result.error;
  ASSERT_TRUE(postedOnce);
  const std::vector<std::string> lines = readSpedLines(result.file);
  expectConsistentSpedFile(lines);
  expectI155Identity(lines);
  expectI200MatchesI250(lines);
  EXPECT_THAT(recordsOf(lines, "I200"), ::testing::Not(::testing::Contains(::testing::StartsWith("|I200|900001|"))));
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
