// The tax periods of each form of assessment, and the per-quarter and
// per-month fields of 0010 that follow the months the period covers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sped/ecf/OpeningRecords.h"
#include "sped/ecf/TaxPeriods.h"

namespace apuracao::sped::ecf {
namespace {

// Builds an assessment with the defaults most cases share: taxation form 1, reduction balances
// "E", period taxation "R" and presumed bookkeeping "L"; a case passes only the fields it turns
// on.
EcfAssessment assessment(db::Date start, db::Date end, std::string form, int taxation = 1,
                         std::optional<std::string> reduction = "E", std::string periodTaxation = "R",
                         std::string presumedBookkeeping = "L") {
  EcfAssessment a;
  a.initialDate = start;
  a.finalDate = end;
  a.assessmentForm = std::move(form);
  a.taxationForm = taxation;
  a.reductionBalances = std::move(reduction);
  a.periodTaxation = std::move(periodTaxation);
  a.presumedBookkeeping = std::move(presumedBookkeeping);
  return a;
}

// "T01 01012014-31032014" per period, for comparing whole lists at a glance.
std::vector<std::string> texts(const std::vector<TaxPeriod>& periods) {
  std::vector<std::string> out;
  for (const TaxPeriod& p : periods) {
    // emplace_back returns a reference to the new element, so the rest is appended in place: code,
    // blank, compact start, dash, compact end.
    std::string& text = out.emplace_back(p.code);
    text.append(" ").append(p.start.compact()).append("-").append(p.end.compact());
  }
  return out;
}

const db::Date jan1(2014, 1, 1), dec31(2014, 12, 31);
// The layout the layout-11 cases pass to balancePeriods and statementPeriods.
const EcfLayout& layout11 = *findEcfLayout("0011");

// Quarterly periods are calendar quarters cut to the assessment's dates: from 15 May the first is
// T02 starting 15052014, to 20 August the last is T03 ending 20082014. Taxation form 2 turns an
// annual assessment quarterly. Annual gives A00 alone unless reduction balances are "B", which
// adds one period per covered month, each from the start date to the month's end; from May that is
// A05 to A12. Taxation form 5 gives none.
TEST(TaxPeriods, BalancePeriodsFollowTheFormOfAssessmentAndTheMonthsCovered) {
  struct Case {
    const char* name;
    EcfAssessment assessment;
    std::vector<std::string> periods;
  };
  const std::vector<Case> cases = {
      {"quarterly year", assessment(jan1, dec31, "T"),
       {"T01 01012014-31032014", "T02 01042014-30062014", "T03 01072014-30092014", "T04 01102014-31122014"}},
      {"annual under taxation form 2 is quarterly", assessment(jan1, dec31, "A", 2, "B"),
       {"T01 01012014-31032014", "T02 01042014-30062014", "T03 01072014-30092014", "T04 01102014-31122014"}},
      {"quarterly from mid-May", assessment(db::Date(2014, 5, 15), dec31, "T"),
       {"T02 15052014-30062014", "T03 01072014-30092014", "T04 01102014-31122014"}},
      {"quarterly ending in August", assessment(jan1, db::Date(2014, 8, 20), "T"),
       {"T01 01012014-31032014", "T02 01042014-30062014", "T03 01072014-20082014"}},
      {"annual without reduction balances", assessment(jan1, dec31, "A"), {"A00 01012014-31122014"}},
      {"annual with reduction balances",
       assessment(jan1, dec31, "A", 1, "B"),
       {"A00 01012014-31122014", "A01 01012014-31012014", "A02 01012014-28022014", "A03 01012014-31032014",
        "A04 01012014-30042014", "A05 01012014-31052014", "A06 01012014-30062014", "A07 01012014-31072014",
        "A08 01012014-31082014", "A09 01012014-30092014", "A10 01012014-31102014", "A11 01012014-30112014",
        "A12 01012014-31122014"}},
      {"annual with reduction balances from May",
       assessment(db::Date(2014, 5, 1), dec31, "A", 1, "B"),
       {"A00 01052014-31122014", "A05 01052014-31052014", "A06 01052014-30062014", "A07 01052014-31072014",
        "A08 01052014-31082014", "A09 01052014-30092014", "A10 01052014-31102014", "A11 01052014-30112014",
        "A12 01052014-31122014"}},
      {"presumed profit without full bookkeeping", assessment(jan1, dec31, "T", 5), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(texts(balancePeriods(c.assessment, layout11)), c.periods);
  }
  // Taxation form 5 with presumed bookkeeping "C" instead of the default "L" gets the four
  // quarters back.
  EXPECT_EQ(balancePeriods(assessment(jan1, dec31, "T", 5, "E", "R", "C"), layout11).size(), 4U);
}

// The earlier layouts draw the same periods otherwise: a table of one period
// (February to August 2014) through every scheme.
TEST(TaxPeriods, EarlierLayoutsDrawCalendarPeriods) {
  // Layout 0003 gives all four calendar quarters, 0004 only the quarters the dates touch but with
  // calendar bounds, and 0005 cuts the first and last to 10 February and 20 August. Annual: 0001
  // and 0004 add monthly periods from 1 January even with reduction "E", 0004 stopping at A08;
  // 0009 gives the covered months A02 to A08 from 10 February; 0010 with "E" gives A00 alone.
  const db::Date feb10(2014, 2, 10), aug20(2014, 8, 20);
  struct Case {
    const char* layout;
    EcfAssessment assessment;
    std::vector<std::string> periods;
  };
  const std::vector<Case> cases = {
      {"0003", assessment(feb10, aug20, "T"),
       {"T01 01012014-31032014", "T02 01042014-30062014", "T03 01072014-30092014", "T04 01102014-31122014"}},
      {"0004", assessment(feb10, aug20, "T"),
       {"T01 01012014-31032014", "T02 01042014-30062014", "T03 01072014-30092014"}},
      {"0005", assessment(feb10, aug20, "T"),
       {"T01 10022014-31032014", "T02 01042014-30062014", "T03 01072014-20082014"}},
      {"0001", assessment(feb10, aug20, "A"),
       {"A00 10022014-20082014", "A01 01012014-31012014", "A02 01012014-28022014", "A03 01012014-31032014",
        "A04 01012014-30042014", "A05 01012014-31052014", "A06 01012014-30062014", "A07 01012014-31072014",
        "A08 01012014-31082014", "A09 01012014-30092014", "A10 01012014-31102014", "A11 01012014-30112014",
        "A12 01012014-31122014"}},
      {"0004", assessment(feb10, aug20, "A"),
       {"A00 10022014-20082014", "A01 01012014-31012014", "A02 01012014-28022014", "A03 01012014-31032014",
        "A04 01012014-30042014", "A05 01012014-31052014", "A06 01012014-30062014", "A07 01012014-31072014",
        "A08 01012014-31082014"}},
      // Reduction balances or not, from layout 5 to 9: the months covered.
      {"0009", assessment(feb10, aug20, "A", 1, "E"),
       {"A00 10022014-20082014", "A02 10022014-28022014", "A03 10022014-31032014", "A04 10022014-30042014",
        "A05 10022014-31052014", "A06 10022014-30062014", "A07 10022014-31072014", "A08 10022014-31082014"}},
      {"0010", assessment(feb10, aug20, "A", 1, "E"), {"A00 10022014-20082014"}},
  };
  for (const Case& c : cases) {
    // Layout and form together label each case, since 0004 appears once per form.
    SCOPED_TRACE(std::string(c.layout) + " " + c.assessment.assessmentForm);
    EXPECT_EQ(texts(balancePeriods(c.assessment, *findEcfLayout(c.layout))), c.periods);
  }
}

TEST(TaxPeriods, StatementPeriodsNeedRealProfitQuartersButNoBookkeeping) {
  // Period taxation "E" gives no statement periods for a quarterly assessment; "R" from July gives
  // T03 and T04; an annual assessment under taxation form 5, without full bookkeeping, still gets
  // A00.
  EXPECT_TRUE(statementPeriods(assessment(jan1, dec31, "T", 1, "E", "E"), layout11).empty());
  EXPECT_EQ(texts(statementPeriods(assessment(db::Date(2014, 7, 1), dec31, "T", 1, "E", "R"), layout11)),
            (std::vector<std::string>{"T03 01072014-30092014", "T04 01102014-31122014"}));
  EXPECT_EQ(texts(statementPeriods(assessment(jan1, dec31, "A", 5), layout11)),
            (std::vector<std::string>{"A00 01012014-31122014"}));
}

TEST(TaxPeriods, TaxBookPeriodsAreCalendarPeriodsWhateverMonthsAreCovered) {
  // Starting in July still yields all four quarters from 1 January.
  EXPECT_EQ(texts(taxBookPeriods(assessment(db::Date(2014, 7, 1), dec31, "T"))),
            (std::vector<std::string>{"T01 01012014-31032014", "T02 01042014-30062014", "T03 01072014-30092014",
                                      "T04 01102014-31122014"}));
  const auto annual = taxBookPeriods(assessment(db::Date(2014, 5, 1), dec31, "A"));
  ASSERT_EQ(annual.size(), 13U);
  // Only A00 is cut to the start date; the monthly periods still begin on 1 January.
  EXPECT_EQ(texts({annual[0], annual[1], annual[12]}),
            (std::vector<std::string>{"A00 01052014-31122014", "A01 01012014-31012014", "A12 01012014-31122014"}));
  // Taxation form 9 gives no tax-book periods.
  EXPECT_TRUE(taxBookPeriods(assessment(jan1, dec31, "A", 9)).empty());
}

// The quarter field has one character per calendar quarter, "0" where the period covers no month
// of it, else the period taxation letter; the month field has twelve, "0" outside and the
// reduction letter inside, and is empty with no reduction value. 10 May to 31 August touches
// quarters 2 and 3 ("0EE0") and months 5 to 8 ("0000EEEE0000").
TEST(OpeningRecords, QuarterAndMonthFieldsOf0010SpreadOverThePeriodsMonths) {
  struct Case {
    const char* name;
    EcfAssessment assessment;
    const char* quarters;
    const char* months;
  };
  const std::vector<Case> cases = {
      {"whole year, quarterly R", assessment(jan1, dec31, "T", 1, std::nullopt, "R"), "RRRR", ""},
      {"second half", assessment(db::Date(2014, 7, 1), dec31, "T", 1, std::nullopt, "R"), "00RR", ""},
      {"annual with reduction balances", assessment(jan1, dec31, "A", 1, "B", "E"), "EEEE", "BBBBBBBBBBBB"},
      {"May to August", assessment(db::Date(2014, 5, 10), db::Date(2014, 8, 31), "A", 1, "E", "E"), "0EE0",
       "0000EEEE0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quarterlyTaxation(c.assessment), c.quarters);
    EXPECT_EQ(monthlyReductionBalances(c.assessment), c.months);
  }
}

}  // namespace
}  // namespace apuracao::sped::ecf
