// The run on the demo company (a five-level chart, a year of entries closed
// into the result, two branches): whatever its lines, they must agree with
// block 9, the closing records and the balance identities (I155, I200 against
// its I250 lines, the balance sheet at level 1), and the result balances of
// its closing must reach value lists 20 and 21.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/db/Query.h"
#include "platform/erp/demo/DemoCompany.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "sped/ecd/BranchMemo.h"
#include "sped/ecd/tests/EcdFixture.h"
#include "sped/ecd/tests/SpedLineChecks.h"
#include "sped/ecd/tests/TinyCompanyRun.h"

namespace apuracao::sped::ecd::testing {
namespace {

TEST(EcdDemoCompany, FileAgreesWithItsCountsAndBalances) {
  db::Connection connection = erp::testing::erpDatabaseWithTinyCompany();
  ScratchFolder folder;
  EcdParameters p = tinyCompanyParameters(folder / "ECD.txt");
  p.orderNumber = "7";
  const EcdResult result = runEcd(connection, p, ecdLayout("9.00"));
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

std::string sha1Of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  std::string hex;
  for (unsigned char byte : digest) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

// The demo company's ECD, as the command line writes it by default, byte for
// byte: any change to a line of it shows here and must be meant.
TEST(EcdDemoCompany, TheDemoCompanysFileIsUnchanged) {
  db::Connection connection = erp::testing::emptyErpDatabase();
  const erp::DemoSummary demo = erp::generateDemoCompany(connection, erp::DemoOptions{});
  ScratchFolder folder;
  EcdParameters p;
  p.company = demo.companyCode;
  p.branchLines = companyBranchLines(connection, demo.companyCode);
  p.initialDate = db::Date(2024, 1, 1);
  p.finalDate = db::Date(2024, 12, 31);
  p.orderNumber = "1";
  p.targetPath = (folder / "ECD.txt").string();
  p.assessmentId = demo.closedAssessment;
  const EcdResult result = runEcd(connection, p, ecdLayout("9.00"));
  ASSERT_EQ(result.outcome, EcdOutcome::Completed) << result.error;
  EXPECT_EQ(result.counts.totalLines, 101510);
  EXPECT_EQ(sha1Of(result.file), "fd913c00d386c13b5d110ea82d46374e037c19f8");
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
