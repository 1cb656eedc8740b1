// Blocks L and M of the demo company's ECF against what its database holds:
// every M300 and M350 line is a stored LALUR or LACS line of its M030 period,
// with its links; each referential balance (L100) of balance-sheet accounts is
// the sum of their K155 lines; L210 goes in A12 and its cost of goods sold is
// the income statement's (L300). The whole file agrees with block 9 and its
// closing records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "platform/erp/demo/DemoCompany.h"
#include "sped/SpedFormat.h"
#include "sped/ecd/tests/SpedLineChecks.h"
#include "sped/ecf/tests/EcfFixture.h"
#include "sped/ecf/tests/EcfRecords.h"

namespace apuracao::sped::ecf::testing {
namespace {

using ecd::testing::expectConsistentSpedFile;
using ecd::testing::fieldsOf;
using ecd::testing::recordsOf;
using ecd::testing::signedAmount;

// The demo company as the command line creates it by default, and its closed year's ECF.
struct DemoEcf {
  erp::testing::DemoDatabase database = erp::testing::erpDatabaseWithDemoCompany();
  db::Connection& connection = database.connection;
  erp::DemoSummary demo{.companyCode = database.company, .closedAssessment = database.closedAssessment};
  std::vector<std::string> lines;

  DemoEcf() {
    const ScratchFolder folder;
    EcfParameters p;
    p.version = "0011";
    p.targetPath = (folder / "ECF.txt").string();
    p.company = demo.companyCode;
    p.assessmentId = demo.closedAssessment;
    lines = readSpedLines(runEcf(connection, p, *findEcfLayout("0011")).file);
  }
};

class EcfDemoTaxBooks : public ::testing::Test {
 protected:
  // Made by the suite's first test (a scratch folder belongs to a test), shared by the others.
  static DemoEcf& run() {
    if (!run_) run_ = std::make_unique<DemoEcf>();
    return *run_;
  }
  static void TearDownTestSuite() { run_.reset(); }
  static const std::vector<std::string>& lines() { return run().lines; }
  static db::Connection& connection() { return run().connection; }

  static std::map<std::string, std::vector<std::string>> byPeriod(const std::string& periodRecord) {
    return recordsByPeriod(lines(), periodRecord);
  }

  static std::unique_ptr<DemoEcf> run_;
};

std::unique_ptr<DemoEcf> EcfDemoTaxBooks::run_;

TEST_F(EcfDemoTaxBooks, TheFileAgreesWithBlock9AndItsClosingRecords) {
  expectConsistentSpedFile(lines());
  for (const char* code : {"L001", "L030", "L100", "L200", "L210", "L300", "L990", "M001", "M010", "M030", "M300",
                           "M305", "M310", "M312", "M350", "M355", "M360", "M362", "M990"})
    EXPECT_FALSE(recordsOf(lines(), code).empty()) << code;
  EXPECT_THAT(recordsOf(lines(), "L001"), ::testing::ElementsAre("|L001|0|"));
  EXPECT_THAT(recordsOf(lines(), "M001"), ::testing::ElementsAre("|M001|0|"));
}

struct Book {
  const char* line;     // M300
  const char* partB;    // M305
  const char* account;  // M310
  std::string table;    // APURACAO_LALUR
  std::string catalogue;
};

// Each M030 period's part A lines are the stored lines of the book with the
// period's dates (but the catalogue's labels), with their values and histories; IND_RELACAO says which
// links follow each line, and every stored account link is written.
TEST_F(EcfDemoTaxBooks, PartALinesAreTheStoredLinesOfTheirPeriods) {
  const Book books[] = {{"M300", "M305", "M310", "APURACAO_LALUR", "TIPO_LANCAMENTO_LALUR"},
                        {"M350", "M355", "M360", "APURACAO_LACS", "TIPO_LANCAMENTO_LACS"}};
  std::map<std::string, std::pair<std::string, std::string>> dates;  // PER_APUR: start and end as written
  for (const std::string& line : recordsOf(lines(), "M030")) {
    const auto f = fieldsOf(line);
    dates[f.at(3)] = {f.at(1), f.at(2)};
  }
  ASSERT_EQ(dates.size(), 13U);  // A00 and A01 … A12
  const auto periods = byPeriod("M030");
  for (const Book& book : books) {
    SCOPED_TRACE(book.line);
    // The stored lines as written, without IND_RELACAO, by their period's dates.
    db::Query stored(connection(),
                     "SELECT t.CODIGO_LANCAMENTO, t.DESCRICAO_LANCAMENTO, t.TIPO_LANCAMENTO, a.VALOR, a.HISTORICO,"
                     " a.DATA_INICIAL, a.DATA_FINAL FROM " + book.table + " a JOIN " + book.catalogue + " t ON t.ID_" +
                     book.catalogue + " = a.ID_" + book.catalogue + " WHERE a.ID_APURACAO_CONTABIL = 1 AND t.TIPO <> 'R'");
    std::map<std::pair<std::string, std::string>, std::multiset<std::string>> expected;
    for (stored.open(); !stored.eof(); stored.next())
      expected[{spedDate(stored.field(5)), spedDate(stored.field(6))}].insert(
          stored.field(0).asText() + "|" + std::string(trimmed(stored.field(1).asText())) + "|" +
          stored.field(2).asText() + "|" + fieldText(stored.field(3)) + "|" + stored.field(4).asText());
    db::Query accountLinks(connection(), "SELECT COUNT(*) FROM " + book.table + "_CONTAS");
    const std::int64_t links = accountLinks.scalar().asInt();
    ASSERT_GT(links, 0);

    std::size_t periodsWithLines = 0;
    for (const auto& [code, range] : dates) {
      SCOPED_TRACE(code);
      std::multiset<std::string> found;
      std::int64_t accounts = 0;
      std::string relation;  // of the line being read
      std::set<std::string> children;
      const auto check = [&] {
        if (relation.empty()) return;
        EXPECT_EQ(children.contains(book.partB), relation == "1" || relation == "3") << relation;
        EXPECT_EQ(children.contains(book.account), relation == "2" || relation == "3") << relation;
      };
      const auto it = periods.find(code);
      for (const std::string& line : it == periods.end() ? std::vector<std::string>() : it->second) {
        const auto f = fieldsOf(line);
        if (f[0] == book.line) {
          check();
          found.insert(f.at(1) + "|" + f.at(2) + "|" + f.at(3) + "|" + f.at(5) + "|" + f.at(6));
          relation = f.at(4);
          children.clear();
        } else if (f[0] == "M300" || f[0] == "M350") {  // the other book's line
          check();
          relation.clear();
        } else if (!relation.empty()) {
          children.insert(f[0]);
          if (f[0] == book.account) ++accounts;
        }
      }
      check();
      const auto want = expected.find(range);
      EXPECT_EQ(found, want == expected.end() ? std::multiset<std::string>() : want->second);
      if (!found.empty()) {
        ++periodsWithLines;
        EXPECT_EQ(accounts, links);
      }
    }
    // The demo's rows are the year's: A00 and A12 have their dates.
    EXPECT_EQ(periodsWithLines, 2U);
  }
}

// Where every account mapped to a referential code is an analytic
// balance-sheet account, the code's L100 line is the sum of their K155 lines
// of the same period.
TEST_F(EcfDemoTaxBooks, ReferentialBalancesAddUpTheirAccountsBalances) {
  db::Query mapping(connection(),
                    "SELECT TRIM(p.CODIGO), TRIM(c.CLASSIFICACAO),"
                    "       CASE WHEN c.GRUPO_CONTAS IN (1, 2, 3) AND POSSUI_FILHOS(c.CODIGO_CONTA_CONTABIL) = 0"
                    "            THEN 1 ELSE 0 END"
                    "  FROM CONTA_CONTABIL_REFERENCIAL r"
                    "  JOIN PLANO_CONTAS_REFERENCIAL p ON p.ID_PLANO_CONTAS_REFERENCIAL = r.ID_PLANO_CONTAS_REFERENCIAL"
                    "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = r.CODIGO_CONTA_CONTABIL"
                    " WHERE c.CODIGO_EMPRESA = 1 AND c.ATIVA = 1 AND r.ANO_FIM IS NULL AND p.TIPO = 'A'");
  std::map<std::string, std::string> codeOf;  // account → referential code
  std::set<std::string> comparable;
  std::set<std::string> notComparable;
  for (mapping.open(); !mapping.eof(); mapping.next()) {
    const std::string code = mapping.field(0).asText();
    codeOf[mapping.field(1).asText()] = code;
    (mapping.field(2).asInt() == 1 ? comparable : notComparable).insert(code);
  }
  for (const std::string& code : notComparable) comparable.erase(code);
  ASSERT_GT(comparable.size(), 10U);

  using Totals = std::array<db::Decimal, 4>;  // opening, debits, credits, final (signed)
  const auto balances = byPeriod("K030");
  int compared = 0;
  for (const auto& [period, lLines] : byPeriod("L030")) {
    SCOPED_TRACE(period);
    std::map<std::string, Totals> fromAccounts;
    for (const std::string& line : balances.at(period)) {
      const auto f = fieldsOf(line);
      if (f[0] != "K155" || !codeOf.contains(f.at(1)) || !comparable.contains(codeOf.at(f.at(1)))) continue;
      Totals& t = fromAccounts[codeOf.at(f.at(1))];
      t[0] += signedAmount(f.at(3), f.at(4));
      t[1] += db::Decimal::fromText(f.at(5));
      t[2] += db::Decimal::fromText(f.at(6));
      t[3] += signedAmount(f.at(7), f.at(8));
    }
    std::map<std::string, Totals> written;
    for (const std::string& line : lLines) {
      const auto f = fieldsOf(line);
      if (f[0] != "L100" || !comparable.contains(f.at(1))) continue;
      written[f.at(1)] = {signedAmount(f.at(7), f.at(8)), db::Decimal::fromText(f.at(9)),
                          db::Decimal::fromText(f.at(10)), signedAmount(f.at(11), f.at(12))};
      ++compared;
    }
    EXPECT_EQ(written, fromAccounts);
  }
  EXPECT_GT(compared, 13 * 10);
}

// The year's cost composition goes in the December balance only, between L200
// and L300, and its cost of goods sold is the income statement's.
TEST_F(EcfDemoTaxBooks, TheCostCompositionIsInA12AndSellsTheIncomeStatementsCost) {
  const auto periods = byPeriod("L030");
  for (const auto& [period, records] : periods)
    EXPECT_EQ(recordsOf(records, "L210").empty(), period != "A12") << period;
  const std::vector<std::string>& a12 = periods.at("A12");
  const auto first = std::ranges::find_if(a12, [](const std::string& l) { return l.starts_with("|L210|"); });
  ASSERT_NE(first, a12.begin());
  EXPECT_EQ(*(first - 1), "|L200|1|");
  std::string sold;
  std::string cost;
  for (const std::string& line : a12) {
    const auto f = fieldsOf(line);
    if (f[0] == "L210" && f.at(1) == "31") sold = f.at(3);
    if (f[0] == "L300" && f.at(1) == "3.01.01.03.01.01") cost = f.at(7) + f.at(8);
  }
  EXPECT_FALSE(sold.empty());
  EXPECT_EQ(sold + "D", cost);
}

}  // namespace
}  // namespace apuracao::sped::ecf::testing
