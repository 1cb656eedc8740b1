// The run on the demo company (a five-level chart, a year of entries closed
// into the result, two branches): whatever its lines, they must agree with
// block 9, the closing records and the balance identities (I155, I200 against
// its I250 lines, the balance sheet at level 1), and the result balances of
// its closing must reach value lists 20 and 21. The default demo's file is
// pinned byte for byte, and its balance sheet roots and late entries checked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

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

// The demo company as the command line creates it by default, and the ECD of its
// closed year as the command line writes it.
struct DemoCompanyRun {
  db::Connection connection = erp::testing::emptyErpDatabase();
  erp::DemoSummary demo = erp::generateDemoCompany(connection, erp::DemoOptions{});
  ScratchFolder folder;
  EcdResult result;

  DemoCompanyRun() {
    EcdParameters p;
    p.company = demo.companyCode;
    p.branchLines = companyBranchLines(connection, demo.companyCode);
    p.initialDate = db::Date(2024, 1, 1);
    p.finalDate = db::Date(2024, 12, 31);
    p.orderNumber = "1";
    p.targetPath = (folder / "ECD.txt").string();
    p.assessmentId = demo.closedAssessment;
    result = runEcd(connection, p, ecdLayout("9.00"));
  }
};

// The demo company's ECD, as the command line writes it by default, byte for
// byte: any change to a line of it shows here and must be meant.
TEST(EcdDemoCompany, TheDemoCompanysFileIsUnchanged) {
  DemoCompanyRun run;
  ASSERT_EQ(run.result.outcome, EcdOutcome::Completed) << run.result.error;
  EXPECT_EQ(run.result.counts.totalLines, 101528);
  EXPECT_EQ(sha1Of(run.result.file), "eac9750e63b3cc13a120ac389e4e85e2d641894a");
}

// Its balance sheet has the two roots the validator accepts, assets (A) and
// liabilities with equity under them (P), equal at both ends; the two late
// entries of the year before come at the year's end with their reasons.
TEST(EcdDemoCompany, TheDemoCompanysBalanceSheetAndLateEntries) {
  DemoCompanyRun run;
  ASSERT_EQ(run.result.outcome, EcdOutcome::Completed) << run.result.error;
  const std::vector<std::string> lines = readSpedLines(run.result.file);
  expectConsistentSpedFile(lines);
  expectI155Identity(lines);
  expectI200MatchesI250(lines);
  expectBalanceSheetsBalance(lines);

  std::vector<std::vector<std::string>> roots;
  std::map<std::string, db::Decimal> underLiabilities;  // level-2 lines under "2": final balances, credit positive
  std::map<std::string, db::Decimal> details;           // detail lines by side and end: signed sums
  for (const std::string& line : recordsOf(lines, "J100")) {
    const auto f = fieldsOf(line);
    if (f.at(3) == "1") roots.push_back(f);
    if (f.at(3) == "2" && f.at(4) == "2") underLiabilities[f.at(1)] = -signedAmount(f.at(9), f.at(10));
    if (f.at(2) == "D") {
      details[f.at(5) + " start"] += signedAmount(f.at(7), f.at(8));
      details[f.at(5) + " end"] += signedAmount(f.at(9), f.at(10));
    }
  }
  // The validator also sums the detail lines of each side.
  EXPECT_EQ(details["A start"], -details["P start"]);
  EXPECT_EQ(details["A end"], -details["P end"]);
  ASSERT_EQ(roots.size(), 2U);
  EXPECT_EQ(roots[0][1] + roots[0][5], "1A");
  EXPECT_EQ(roots[1][1] + roots[1][5], "2P");
  // Assets equal liabilities plus equity, at the start and at the end of the year.
  for (const std::size_t amount : {7U, 9U}) {
    EXPECT_EQ(signedAmount(roots[0][amount], roots[0][amount + 1]),
              -signedAmount(roots[1][amount], roots[1][amount + 1]));
  }
  EXPECT_FALSE(signedAmount(roots[0][9], roots[0][10]).isZero());
  ASSERT_EQ(underLiabilities.size(), 3U);
  EXPECT_TRUE(underLiabilities.contains("2.3")) << "equity sits under the liabilities";
  db::Decimal liabilitiesAndEquity;
  for (const auto& [code, final] : underLiabilities) liabilitiesAndEquity += final;
  EXPECT_EQ(liabilitiesAndEquity, -signedAmount(roots[1][9], roots[1][10]));

  // The late entries: dated at the year's end, their own dates in the year before,
  // each item with its reason.
  db::Query late(run.connection,
                 "SELECT ID_LANCAMENTO_CONTABIL, MOTIVO FROM LANCAMENTO_EXTEMPORANEO"
                 " WHERE ID_APURACAO_CONTABIL = :a ORDER BY ID_LANCAMENTO_CONTABIL");
  late.setParam("a", run.demo.closedAssessment);
  std::map<std::string, std::string> reasons;
  for (late.open(); !late.eof(); late.next()) reasons[late.field(0).asText()] = late.field(1).asText();
  ASSERT_EQ(reasons.size(), 2U);
  int lateEntries = 0;
  for (auto line = lines.begin(); line != lines.end(); ++line) {
    const auto f = fieldsOf(*line);
    if (f[0] != "I200" || f.at(4) != "X") continue;
    ++lateEntries;
    ASSERT_TRUE(reasons.contains(f.at(1))) << *line;
    EXPECT_EQ(f.at(2), "31122024") << *line;
    EXPECT_TRUE(f.at(5).ends_with("2023")) << *line;
    int items = 0;
    for (auto item = line + 1; item != lines.end() && item->starts_with("|I250|"); ++item, ++items)
      EXPECT_EQ(fieldsOf(*item).at(7), reasons.at(f.at(1))) << *item;
    EXPECT_EQ(items, 2) << *line;
  }
  EXPECT_EQ(lateEntries, 2);
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
