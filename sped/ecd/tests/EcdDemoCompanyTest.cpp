// The run on the demo company (a five-level chart, a year of entries closed
// into the result, two branches): whatever its lines, they must agree with
// block 9, the closing records and the balance identities (I155, I200 against
// its I250 lines, the balance sheet at level 1), and the result balances of
// its closing must reach value lists 20 and 21. The default demo's file is
// pinned byte for byte, and its balance sheet roots, late entries and
// consolidation block checked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>
#include <set>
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

// The run's parameters for the demo company's closed year, as the command line has them.
EcdParameters demoParameters(db::Connection& connection, const erp::DemoSummary& demo,
                             const std::filesystem::path& target) {
  EcdParameters p;
  p.company = demo.companyCode;
  p.branchLines = companyBranchLines(connection, demo.companyCode);
  p.initialDate = db::Date(2024, 1, 1);
  p.finalDate = db::Date(2024, 12, 31);
  p.orderNumber = "1";
  p.targetPath = target.string();
  p.assessmentId = demo.closedAssessment;
  return p;
}

// The demo company as the command line creates it by default, and the ECD of its
// closed year as the command line writes it.
struct DemoCompanyRun {
  erp::testing::DemoDatabase database = erp::testing::erpDatabaseWithDemoCompany();
  db::Connection& connection = database.connection;
  erp::DemoSummary demo{.companyCode = database.company, .closedAssessment = database.closedAssessment};
  ScratchFolder folder;
  EcdResult result;

  DemoCompanyRun() { result = runEcd(connection, demoParameters(connection, demo, folder / "ECD.txt"), ecdLayout("9.00")); }
};

constexpr const char* kDemoFileDigest = "4a9487e5cbf26da41b787803dd1fd88a6ec38783";

// The demo company's ECD, as the command line writes it by default, byte for
// byte: any change to a line of it shows here and must be meant.
TEST(EcdDemoCompany, TheDemoCompanysFileIsUnchanged) {
  DemoCompanyRun run;
  ASSERT_EQ(run.result.outcome, EcdOutcome::Completed) << run.result.error;
  EXPECT_EQ(run.result.counts.totalLines, 101776);
  EXPECT_EQ(sha1Of(run.result.file), kDemoFileDigest);
}

// On a database file, with more than one core, the record groups (I075; I200
// with I250) are written on threads of their own through readers of the run's
// snapshot and joined in their place: the file is the same, byte for byte.
TEST(EcdDemoCompany, TheDemoCompanysFileIsTheSameWithItsGroupsWrittenApart) {
  db::Connection memory = erp::testing::emptyErpDatabase();
  const erp::DemoSummary demo = erp::generateDemoCompany(memory, erp::DemoOptions{});
  ScratchFolder folder;
  erp::testing::SharedSessions sessions = erp::testing::sharedSessions(std::move(memory), folder.path());
  const EcdResult result =
      runEcd(sessions.first, demoParameters(sessions.first, demo, folder / "ECD.txt"), ecdLayout("9.00"));
  ASSERT_EQ(result.outcome, EcdOutcome::Completed) << result.error;
  EXPECT_EQ(result.counts.totalLines, 101776);
  EXPECT_EQ(sha1Of(result.file), kDemoFileDigest);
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

// The demo company's consolidated bookkeeping: K100 lists its three companies;
// each K300 adds to the account's own balance at the year's end those of the
// other companies' accounts linked to it and takes the eliminated values off
// (a "C" elimination counted negative); its K310 and K315 lines are the
// eliminated values with their counterparts. Expected lines are computed here
// from the stored balances and lists.
TEST(EcdDemoCompany, TheDemoCompanysConsolidationBlockAddsUpTheGroup) {
  DemoCompanyRun run;
  ASSERT_EQ(run.result.outcome, EcdOutcome::Completed) << run.result.error;
  const std::vector<std::string> lines = readSpedLines(run.result.file);
  expectConsistentSpedFile(lines);  // the 9900 lines count the K records too
  for (const char* code : {"K001", "K030", "K100", "K200", "K210", "K300", "K310", "K315", "K990"})
    EXPECT_THAT(recordsOf(lines, "9900"), ::testing::Contains(::testing::StartsWith(std::string("|9900|").append(code))));
  EXPECT_THAT(recordsOf(lines, "K001"), ::testing::ElementsAre("|K001|0|"));
  EXPECT_THAT(recordsOf(lines, "K030"), ::testing::ElementsAre("|K030|01012024|31122024|"));
  std::set<std::string> companies;
  for (const std::string& line : recordsOf(lines, "K100")) companies.insert(fieldsOf(line).at(2));
  EXPECT_EQ(companies, (std::set<std::string>{"0001", "0005", "0006"}));  // four digits, as the layout sizes them

  db::Connection& c = run.connection;
  const db::Date end(2024, 12, 31);
  // Aggregated balances: the account's own and those of the accounts linked to it.
  std::map<std::int64_t, db::Decimal> aggregated;
  db::Query balances(c,
                     "SELECT s.CODIGO_CONTA_CONTABIL, s.TOTAL_DEBITO, s.TOTAL_CREDITO FROM SALDO_CONTA s"
                     " JOIN CONTA_CONTABIL a ON a.CODIGO_CONTA_CONTABIL = s.CODIGO_CONTA_CONTABIL"
                     " WHERE a.CODIGO_EMPRESA = :empresa AND s.DATA <= :fim"
                     " UNION ALL SELECT l.CODIGO_CONTA_CONTABIL, s.TOTAL_DEBITO, s.TOTAL_CREDITO"
                     " FROM ECD_CONTA_CONSOLIDADA l JOIN SALDO_CONTA s ON s.CODIGO_CONTA_CONTABIL = l.CONTA_CONSOLIDADA"
                     " WHERE l.ID_APURACAO_CONTABIL = :apuracao AND s.DATA <= :fim");
  balances.setParam("empresa", run.demo.companyCode);
  balances.setParam("apuracao", run.demo.closedAssessment);
  balances.setParam("fim", end);
  for (balances.open(); !balances.eof(); balances.next()) {
    db::Decimal& sum = aggregated[balances.field(0).asInt()];
    if (!balances.field(1).isNull()) sum += balances.field(1).asDecimal();
    if (!balances.field(2).isNull()) sum -= balances.field(2).asDecimal();
  }
  struct Eliminated {
    std::string participant, counterCode, type;
    db::Decimal value;
  };
  std::map<std::int64_t, std::vector<Eliminated>> eliminated;
  db::Query values(c,
                   "SELECT v.CODIGO_CONTA_CONTABIL, v.EMPRESA_PARTICIPANTE, TRIM(k.CLASSIFICACAO), v.TIPO, v.VALOR"
                   " FROM ECD_VALOR_ELIMINADO v JOIN CONTA_CONTABIL k ON k.CODIGO_CONTA_CONTABIL = v.CONTRA_PARTIDA"
                   " WHERE v.ID_APURACAO_CONTABIL = :apuracao ORDER BY v.ID_ECD_VALOR_ELIMINADO");
  values.setParam("apuracao", run.demo.closedAssessment);
  std::set<std::int64_t> counterparts;
  for (values.open(); !values.eof(); values.next())
    eliminated[values.field(0).asInt()].push_back(
        {values.field(1).asText(), values.field(2).asText(), values.field(3).asText(), values.field(4).asDecimal()});
  db::Query counters(c, "SELECT CONTRA_PARTIDA FROM ECD_VALOR_ELIMINADO WHERE ID_APURACAO_CONTABIL = :apuracao");
  counters.setParam("apuracao", run.demo.closedAssessment);
  for (counters.open(); !counters.eof(); counters.next()) counterparts.insert(counters.field(0).asInt());
  ASSERT_EQ(eliminated.size(), 4U);

  // Each expected K300 with its K310 and K315 lines, one text per K300.
  const auto money = [](const db::Decimal& value) { return value.abs().rounded(2).format(2, ','); };
  const auto side = [](const db::Decimal& value) { return value.isNegative() ? "C" : "D"; };
  std::vector<std::string> expected;
  db::Query accounts(c,
                     "SELECT a.CODIGO_CONTA_CONTABIL, TRIM(a.CLASSIFICACAO) FROM CONTA_CONTABIL a"
                     " WHERE a.CODIGO_EMPRESA = :empresa AND a.GRUPO_CONTAS BETWEEN 1 AND 4 AND NOT EXISTS"
                     " (SELECT 1 FROM CONTA_CONTABIL f WHERE f.SEQUENCIAL_PAI = a.CODIGO_CONTA_CONTABIL)");
  accounts.setParam("empresa", run.demo.companyCode);
  int withOthers = 0;
  for (accounts.open(); !accounts.eof(); accounts.next()) {
    const std::int64_t id = accounts.field(0).asInt();
    const db::Decimal balance = aggregated[id];
    const std::vector<Eliminated>& rows = eliminated[id];
    db::Decimal value;
    std::string type = "D";
    for (const Eliminated& row : rows) {
      value += row.value;
      type = row.type;  // one type per account in the demo
    }
    const db::Decimal consolidated = balance - (type == "C" ? -value : value);
    if (consolidated.rounded(2).isZero() && !counterparts.contains(id)) continue;
    std::string text = std::string("|K300|").append(accounts.field(1).asText());
    text.append("|").append(money(balance)).append("|").append(side(balance)).append("|").append(money(value));
    text.append("|").append(type).append("|").append(money(consolidated)).append("|").append(side(consolidated));
    text.append("|");
    for (const Eliminated& row : rows) {
      text.append("\n|K310|0001|").append(money(row.value)).append("|").append(row.type).append("|");
      for (const Eliminated& other : rows)
        if (other.participant == row.participant)
          text.append("\n|K315|").append(4 - std::min<std::size_t>(4, other.participant.size()), '0')
              .append(other.participant).append("|").append(other.counterCode).append("|")
              .append(money(other.value)).append("|").append(other.type == "D" ? "C" : "D").append("|");
    }
    expected.push_back(text);
    if (!rows.empty()) ++withOthers;
  }
  std::vector<std::string> written;
  for (const std::string& line : lines) {
    if (line.starts_with("|K300|"))
      written.push_back(line);
    else if (line.starts_with("|K310|") || line.starts_with("|K315|"))
      written.back().append("\n").append(line);
  }
  std::sort(expected.begin(), expected.end());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, expected);
  EXPECT_EQ(withOthers, 4);
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
