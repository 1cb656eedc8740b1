// The demo company's ECF (a five-level chart, a year of entries closed into
// the result, two branches, partners): its lines agree with block 9 and the
// closing records, every K155 balance adds up, and each K155 of the year
// (A00) carries the year that the ECD's monthly I155 lines of the same
// company carry: the opening of January, the debits and credits of every
// month, the final balance of December.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/db/Decimal.h"
#include "platform/erp/demo/DemoCompany.h"
#include "sped/ecd/BranchMemo.h"
#include "sped/ecd/EcdRun.h"
#include "sped/ecd/tests/SpedLineChecks.h"
#include "sped/ecf/tests/EcfFixture.h"
#include "sped/ecf/tests/EcfRecords.h"

namespace apuracao::sped::ecf::testing {
namespace {

using ecd::testing::expectConsistentSpedFile;
using ecd::testing::fieldsOf;
using ecd::testing::recordsOf;
using ecd::testing::signedAmount;

struct Year {
  db::Decimal opening, debit, credit, final;
  friend bool operator==(const Year&, const Year&) = default;
};

std::ostream& operator<<(std::ostream& out, const Year& y) {
  return out << y.opening.toString() << " + " << y.debit.toString() << " - " << y.credit.toString() << " = "
             << y.final.toString();
}

// Each account's year from the ECD's I155 lines, month by month.
std::map<std::string, Year> yearsFromI155(const std::vector<std::string>& ecd) {
  std::map<std::string, Year> years;
  std::string month;
  for (const std::string& line : ecd) {
    const auto f = fieldsOf(line);
    if (f[0] == "I150") month = f.at(1);
    if (f[0] != "I155") continue;
    const auto [entry, first] = years.try_emplace(f.at(1));
    Year& year = entry->second;
    if (first && month == "01012024") year.opening = signedAmount(f.at(3), f.at(4));
    year.debit += db::Decimal::fromText(f.at(5));
    year.credit += db::Decimal::fromText(f.at(6));
    year.final = signedAmount(f.at(7), f.at(8));
  }
  return years;
}

TEST(EcfDemoCompany, TheFileAgreesWithItsCountsAndItsBalancesWithTheEcdOfTheYear) {
  erp::testing::DemoDatabase database = erp::testing::erpDatabaseWithDemoCompany();
  db::Connection& connection = database.connection;
  const erp::DemoSummary demo{.companyCode = database.company, .closedAssessment = database.closedAssessment};
  ScratchFolder folder;

  EcfParameters p;
  p.version = "0011";
  p.targetPath = (folder / "ECF.txt").string();
  p.company = demo.companyCode;
  p.assessmentId = demo.closedAssessment;
  const EcfResult result = runEcf(connection, p, *findEcfLayout("0011"));
  const std::vector<std::string> lines = readSpedLines(result.file);
  expectConsistentSpedFile(lines);
  EXPECT_EQ(static_cast<std::int64_t>(lines.size()), result.totalLines);
  // The year and its monthly reduction balances, each from 01/01.
  const auto periods = recordsByPeriod(lines, "K030");
  ASSERT_EQ(periods.size(), 13U);
  EXPECT_THAT(recordsOf(lines, "K030").front(), ::testing::Eq("|K030|01012024|31122024|A00|"));
  EXPECT_EQ(recordsOf(lines, "Y600").size(), 3U);

  ecd::EcdParameters e;
  e.company = demo.companyCode;
  e.branchLines = ecd::companyBranchLines(connection, demo.companyCode);  // the same branches: head office, 1 and 2
  e.initialDate = db::Date(2024, 1, 1);
  e.finalDate = db::Date(2024, 12, 31);
  e.orderNumber = "1";
  e.targetPath = (folder / "ECD.txt").string();
  e.assessmentId = demo.closedAssessment;
  const ecd::EcdResult ecd = ecd::runEcd(connection, e, ecd::ecdLayout("9.00"));
  ASSERT_EQ(ecd.outcome, ecd::EcdOutcome::Completed) << ecd.error;
  const std::vector<std::string> ecdLines = readSpedLines(ecd.file);
  const std::map<std::string, Year> expected = yearsFromI155(ecdLines);
  std::set<std::string> resultAccounts;  // COD_NAT 04 in the ECD's chart
  for (const std::string& line : recordsOf(ecdLines, "I050"))
    if (fieldsOf(line).at(2) == "04") resultAccounts.insert(fieldsOf(line).at(5));

  std::size_t compared = 0;
  for (const std::string& line : recordsOf(periods.at("A00"), "K155")) {
    const auto f = fieldsOf(line);
    const Year year{signedAmount(f.at(3), f.at(4)), db::Decimal::fromText(f.at(5)), db::Decimal::fromText(f.at(6)),
                    signedAmount(f.at(7), f.at(8))};
    EXPECT_EQ(year.opening + year.debit - year.credit, year.final) << line;
    ASSERT_TRUE(expected.contains(f.at(1))) << line;
    EXPECT_EQ(year, expected.at(f.at(1))) << line;
    ++compared;
  }
  // Every balance-sheet account of the ECD is in the ECF, none more.
  std::size_t balanceSheet = 0;
  for (const auto& [account, year] : expected) balanceSheet += resultAccounts.contains(account) ? 0 : 1;
  EXPECT_EQ(compared, balanceSheet);
  EXPECT_GT(compared, 20U);
}

}  // namespace
}  // namespace apuracao::sped::ecf::testing
