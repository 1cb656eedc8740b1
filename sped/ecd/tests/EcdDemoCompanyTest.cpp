// The run on the demo company (a five-level chart, a year of entries closed
// into the result, two branches): whatever its lines, they must agree with
// block 9, the closing records and the balance identities (I155, I200 against
// its I250 lines, the balance sheet at level 1), and the result balances of
// its closing must reach value lists 20 and 21.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/db/Query.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "sped/ecd/tests/EcdFixture.h"
#include "sped/ecd/tests/SpedLineChecks.h"

namespace apuracao::sped::ecd::testing {
namespace {

TEST(EcdDemoCompany, FileAgreesWithItsCountsAndBalances) {
  db::Connection connection = erp::testing::erpDatabaseWithTinyCompany();
  ScratchFolder folder;
  EcdParameters p;
  p.company = erp::testing::kTinyCompany;
  p.branchLines = {"0", "1", "2"};
  p.initialDate = db::Date(erp::testing::kTinyYear, 1, 1);
  p.finalDate = db::Date(erp::testing::kTinyYear, 12, 31);
  p.orderNumber = "7";
  p.targetPath = (folder / "ECD.txt").string();
  p.assessmentId = 1;
  const EcdResult result = generateEcd90(connection, p);
  ASSERT_EQ(result.outcome, EcdOutcome::Completed) << result.error;
  const std::vector<std::string> lines = readSpedLines(result.file);
  expectConsistentSpedFile(lines);
  expectI155Identity(lines);
  expectI200MatchesI250(lines);
  expectBalanceSheetsBalance(lines);
  EXPECT_EQ(static_cast<std::int64_t>(lines.size()), result.counts.totalLines);
  EXPECT_THAT(recordsOf(lines, "J005"), ::testing::ElementsAre("|J005|01012024|31122024|1| |"));
  EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("|J150|")));
  EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("|J930|")));
  EXPECT_THAT(recordsOf(lines, "K001"), ::testing::IsEmpty());
  EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("|I200|")));
  EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("|I355|")));
  EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("|I051|")));

  // The year's closing left one end and one start balance per result account.
  db::Query balances(connection,
                     "SELECT COUNT(*) FROM CLAUSULA_IN WHERE CHAVE IN (20, 21) AND DATA = :d");
  balances.setParam("d", db::Date(erp::testing::kTinyYear, 12, 31));
  db::Query results(connection, "SELECT 2 * COUNT(*) FROM CONTA_CONTABIL WHERE CODIGO_EMPRESA = 1 AND GRUPO_CONTAS = 4");
  EXPECT_EQ(balances.scalar().asInt(), results.scalar().asInt());
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
