// The computed lines of a tax book's period, on the run's engine: totals of a
// profit and of a loss period worked out by hand, the result lines from the
// accounting once the period is closed, and all-or-nothing storing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "assessment/TaxBookTotals.h"
#include "assessment/tests/AssessmentFixture.h"
#include "platform/db/Transaction.h"
#include "platform/erp/demo/DemoCompany.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "platform/erp/testing/RefusedWrite.h"
#include "platform/db/DbError.h"
#include "platform/db/Decimal.h"

namespace db = apuracao::db;
namespace assessment = apuracao::assessment;
using assessment::TaxBook;
using assessment::testing::assessmentDatabase;
using assessment::testing::insertAssessment;

namespace {

// Each check loops over both books, IRPJ's LALUR and CSLL's LACS.
const TaxBook* const kBooks[] = {&assessment::lalurBook, &assessment::lacsBook};

// Assessment 10: company 1, calendar 2024, annual, with rural activity (so the rural lines exist).
struct TaxBookTotals : ::testing::Test {
  // gtest builds a new fixture for every test, so each test gets its own database.
  db::Connection connection = assessmentDatabase();
  // Company 1, the calendar year 2024 and assessment 10, matching what SetUp inserts.
  assessment::TaxBookPeriod period{1, db::Date(2024, 1, 1), db::Date(2024, 12, 31), 10};

  // Each book's period procedure in PKG_APURACAO_CONTABIL is called for assessment 10. set() then
  // expects every line it touches to exist exactly once.
  void SetUp() override {
    insertAssessment(connection, 10, 1, "DATA_INICIAL, DATA_FINAL, ECF_FORMA_APURACAO, ECF_IND_ATIV_RURAL",
                     "'2024-01-01', '2024-12-31', 'A', 'S'");
    for (const TaxBook* book : kBooks) {
      std::string procedure = "PKG_APURACAO_CONTABIL.";
      procedure.append(book->periodProcedure);
      connection.call(procedure, {10, 0, db::Date(2024, 1, 1)});
    }
  }

  // Limits a query to assessment 10's line whose catalogue row has the given code. The code is
  // spliced into the SQL as text, so only fixed codes are passed.
  std::string lineFilter(const TaxBook& book, const std::string& code) {
    std::string text = " WHERE ID_APURACAO_CONTABIL = 10 AND ";
    text.append(book.catalogueKey).append(" IN (SELECT ").append(book.catalogueKey).append(" FROM ");
    text.append(book.catalogueTable).append(" WHERE CODIGO_LANCAMENTO = '").append(code).append("')");
    return text;
  }

  // Each UPDATE must touch exactly one row, so a missing or duplicated line fails and names its
  // code.
  void set(const TaxBook& book, const std::map<std::string, std::string>& values) {
    for (const auto& [code, value] : values) {
      std::string text = "UPDATE ";
      text.append(book.periodTable).append(" SET VALOR = ").append(value).append(lineFilter(book, code));
      db::Query update(connection, text);
      ASSERT_EQ(update.execute(), 1) << code;
    }
  }

  std::string line(const TaxBook& book, const std::string& code) {
    std::string text = "SELECT VALOR FROM ";
    text.append(book.periodTable).append(lineFilter(book, code));
    db::Query query(connection, text);
    const db::Value value = query.scalar();
    // Values compare as text with two decimals, and a NULL line reads "null" so it cannot pass for
    // zero.
    return value.isNull() ? "null" : value.asDecimal().format(2);
  }
};

TEST_F(TaxBookTotals, AProfitPeriodAddsUpInOrderAndTheTaxableProfitSubtractsBothCompensations) {
  for (const TaxBook* book : kBooks) {
    SCOPED_TRACE(book->name);
    const bool lacs = book == &assessment::lacsBook;
    // 343 and 344 as an earlier run left them; 2 and 178 come from the accounting (nothing closed: 0).
    set(*book, {{"2", "999"}, {"8", "1000.10"}, {"100.05", "300"}, {"343", "-200"}, {"344", "0"}, {"173", "100"},
                {"174", "50"}, {"183.01", "80"}, {"269", "30"}, {"347", "10"}, {"348", "5"}});
    if (lacs) set(*book, {{"181.02", "5"}});  // in the CSLL additions only

    assessment::AtualizaTotalizadores(connection, *book, period);

    const std::map<std::string, std::string> expected{
        {"2", "0.00"},      {"93", "1000.10"},  {"168", "300.00"},  {"169", "700.10"},
        {"170", "200.00"},  {"171", "500.10"},  {"175", "350.10"},  {"178", "0.00"},
        {"267", lacs ? "85.00" : "80.00"},      {"342", "30.00"},   {"343", lacs ? "55.00" : "50.00"},
        {"344", "0.00"},    {"345", lacs ? "255.00" : "250.00"},    {"349", lacs ? "240.00" : "235.00"}};
    for (const auto& [code, value] : expected) EXPECT_EQ(line(*book, code), value) << code;
  }
}

TEST_F(TaxBookTotals, ALossPeriodIsOffsetAgainstTheRuralProfitOfTheSamePeriod) {
  for (const TaxBook* book : kBooks) {
    SCOPED_TRACE(book->name);
    set(*book, {{"100.05", "300"}, {"183.01", "1000"}, {"344", "300"}});
    // 93 is 0, so 169 = 0 − 300 = −300. The 1000 of 343 absorbs that 300, leaving 345 = 700, while
    // 170 and 171 stay 0.
    assessment::AtualizaTotalizadores(connection, *book, period);
    const std::map<std::string, std::string> expected{{"169", "-300.00"}, {"343", "1000.00"}, {"344", "300.00"},
                                                      {"170", "0.00"},    {"171", "0.00"},    {"345", "700.00"}};
    for (const auto& [code, value] : expected) EXPECT_EQ(line(*book, code), value) << code;
  }
}

TEST_F(TaxBookTotals, TheResultLinesComeFromTheClosedPeriodsMappedResultAccounts) {
  // Result accounts mapped to the referential chart: general revenue (under 3.01), the general
  // CSLL provision (3.02.01.01.01.01), rural revenue (under 3.11) and the rural provision.
  connection.execute(R"sql(
    INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, GRUPO_CONTAS, ATIVA) VALUES
      (100, 1, 100, '3', 'RESULTADO', 4, 1),
      (101, 1, 101, '3.1', 'Vendas', 4, 1),
      (102, 1, 102, '3.2', 'Provisão CSLL', 4, 1),
      (103, 1, 103, '3.3', 'Vendas rurais', 4, 1),
      (104, 1, 104, '3.4', 'Provisão CSLL rural', 4, 1),
      (200, 1, 200, '2.1', 'Lucros acumulados', 3, 1);
    INSERT INTO CONTA_CONTABIL_REFERENCIAL (ID_CONTA_CONTABIL_REFERENCIAL, CODIGO_CONTA_CONTABIL, ID_PLANO_CONTAS_REFERENCIAL)
      SELECT 1, 101, ID_PLANO_CONTAS_REFERENCIAL FROM PLANO_CONTAS_REFERENCIAL WHERE CODIGO = '3.01.01.01.01.01';
    INSERT INTO CONTA_CONTABIL_REFERENCIAL (ID_CONTA_CONTABIL_REFERENCIAL, CODIGO_CONTA_CONTABIL, ID_PLANO_CONTAS_REFERENCIAL)
      SELECT 2, 102, ID_PLANO_CONTAS_REFERENCIAL FROM PLANO_CONTAS_REFERENCIAL WHERE CODIGO = '3.02.01.01.01.01';
    INSERT INTO CONTA_CONTABIL_REFERENCIAL (ID_CONTA_CONTABIL_REFERENCIAL, CODIGO_CONTA_CONTABIL, ID_PLANO_CONTAS_REFERENCIAL)
      SELECT 3, 103, ID_PLANO_CONTAS_REFERENCIAL FROM PLANO_CONTAS_REFERENCIAL WHERE CODIGO = '3.11.01.01.01.01';
    INSERT INTO CONTA_CONTABIL_REFERENCIAL (ID_CONTA_CONTABIL_REFERENCIAL, CODIGO_CONTA_CONTABIL, ID_PLANO_CONTAS_REFERENCIAL)
      SELECT 4, 104, ID_PLANO_CONTAS_REFERENCIAL FROM PLANO_CONTAS_REFERENCIAL WHERE CODIGO = '3.12.01.01.01.01';
    INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM) VALUES
      (1, 1, '2024-03-10', 1), (2, 1, '2024-12-31', 1), (3, 1, '2025-01-05', 1);
    INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, TIPO, VALOR) VALUES
      (1, 1, 101, 'C', 5000.25), (2, 1, 103, 'C', 800.00), (3, 1, 200, 'D', 5800.25),
      (4, 2, 102, 'D', 450.00), (5, 2, 104, 'C', 20.00), (6, 2, 200, 'C', 430.00),
      (7, 3, 101, 'C', 999.00), (8, 3, 200, 'D', 999.00);
  )sql");
  // Runs both books' totalizers before checking, so each stage sees lines computed from the same
  // accounting.
  const auto ensureResults = [&](const char* when, const std::map<std::string, std::string>& lalur,
                                 const std::map<std::string, std::string>& lacs) {
    SCOPED_TRACE(when);
    assessment::AtualizaTotalizadores(connection, assessment::lalurBook, period);
    assessment::AtualizaTotalizadores(connection, assessment::lacsBook, period);
    for (const auto& [code, value] : lalur) EXPECT_EQ(line(assessment::lalurBook, code), value) << "IRPJ " << code;
    for (const auto& [code, value] : lacs) EXPECT_EQ(line(assessment::lacsBook, code), value) << "CSLL " << code;
  };
  // Before any closing entry the result lines stay 0, even though the 2024 entries move the mapped
  // accounts. Entry 3, dated 2025, is outside the period in every stage.
  ensureResults("before the closing", {{"2", "0.00"}, {"9", "0.00"}, {"178", "0.00"}, {"184", "0.00"}},
                {{"2", "0.00"}, {"178", "0.00"}});

  // The closing entry of the result (ORIGEM 9) is left out of the movement but opens the lines.
  connection.execute(R"sql(
    INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM) VALUES (4, 1, '2024-12-31', 9);
    INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, TIPO, VALOR) VALUES
      (9, 4, 101, 'D', 5000.25), (10, 4, 200, 'C', 5000.25);
  )sql");
  // IRPJ 2 = -(-5000.25 + 450) ; 9 = 450 ; 178 = -(-800 - 20), sign reversed, not the absolute value ; 184 = 0 (negative).
  ensureResults("after the closing", {{"2", "4550.25"}, {"9", "450.00"}, {"178", "820.00"}, {"184", "0.00"}},
                {{"2", "5000.25"}, {"178", "800.00"}});

  // A rural loss keeps its sign on IRPJ 178.
  connection.execute("UPDATE ITEM_LANCAMENTO_CONTABIL SET TIPO = 'D' WHERE ID_ITEM_LANCAMENTO = 2");
  // With item 2 turned to a debit, CSLL's 178 reads −800, and IRPJ's −780 still counts the rural
  // provision's 20.
  ensureResults("a rural loss", {{"178", "-780.00"}}, {{"178", "-800.00"}});
}

TEST_F(TaxBookTotals, AFailureStoresNoLineOfThePeriod) {
  const TaxBook& book = assessment::lalurBook;
  set(book, {{"8", "1000"}, {"93", "1"}, {"169", "2"}});
  // A trigger refuses the write of line 349 (marked 7), the last of the run.
  const std::string mark = "UPDATE APURACAO_LALUR SET VALOR = 7" + lineFilter(book, "349");
  connection.execute(mark);
  apuracao::erp::testing::refuseWrite(connection, "APURACAO_LALUR", "UPDATE", "OLD.VALOR = 7", "line 349 refused");
  // The refused write throws, and 93 and 169 keep their preset values, so the writes made earlier
  // in the run were undone with it.
  EXPECT_THROW(assessment::AtualizaTotalizadores(connection, book, period), db::DbError);
  EXPECT_EQ(line(book, "93"), "1.00");
  EXPECT_EQ(line(book, "169"), "2.00");
  EXPECT_EQ(line(book, "349"), "7.00");
}

// Every line a formula reads or writes is in the catalogue loaded from the reference data.
TEST(TaxBookTotalsCatalogue, TheLinesTheFormulasUseAreInTheCatalogues) {
  // Starts from an empty ERP database loaded with the reference catalogues.
  db::Connection connection = apuracao::erp::testing::emptyErpDatabase();
  // Returns the codes without a row in the catalogue, so a failure lists exactly the missing
  // lines.
  const auto missing = [&](const std::string& catalogue, const std::vector<std::string>& codes) {
    std::vector<std::string> absent;
    for (const std::string& code : codes) {
      db::Query query(connection, "SELECT COUNT(*) FROM " + catalogue + " WHERE CODIGO_LANCAMENTO = :codigo");
      query.setParam("codigo", code);
      if (query.scalar().asInt() == 0) absent.push_back(code);
    }
    return absent;
  };
  const std::vector<std::string> both{"2",   "6",   "93",  "95",  "168", "169", "170", "171", "173", "174",
                                      "175", "178", "267", "269", "342", "343", "344", "345", "347", "348",
                                      "349"};
  EXPECT_EQ(missing("TIPO_LANCAMENTO_LALUR", both), std::vector<std::string>{});
  // Codes checked only in the IRPJ catalogue.
  EXPECT_EQ(missing("TIPO_LANCAMENTO_LALUR", {"9", "182", "184"}), std::vector<std::string>{});
  EXPECT_EQ(missing("TIPO_LANCAMENTO_LACS", both), std::vector<std::string>{});
  // Codes checked in TIPO_LANCAMENTO_L210.
  EXPECT_EQ(missing("TIPO_LANCAMENTO_L210", {"2", "29", "30", "31", "33", "35", "36", "37", "39", "64", "65", "66",
                                             "67", "68", "69", "71", "93", "94", "96", "97", "98", "99"}),
            std::vector<std::string>{});
}

// The demo company's closed year was written by hand from its books; the totalizers agree with it.
TEST(TaxBookTotalsOnTheDemo, RecomputingTheClosedYearChangesNoLine) {
  db::Connection connection = apuracao::erp::testing::emptyErpDatabase();
  {
    // The demo company is generated in a single committed transaction before any line is read.
    db::Transaction transaction(connection);
    apuracao::erp::generateDemoCompany(connection, {.scale = 1, .seed = 5, .year = 2024, .entries = 3000});
    transaction.commit();
  }
  for (const TaxBook* book : kBooks) {
    SCOPED_TRACE(book->name);
    // Each line reads as "code=value", in period-key order, so comparing the two lists checks
    // every line, its value and its order.
    std::string text = "SELECT t.CODIGO_LANCAMENTO || '=' || CAST(a.VALOR AS VARCHAR(30)) FROM ";
    text.append(book->periodTable).append(" a JOIN ").append(book->catalogueTable).append(" t ON t.");
    text.append(book->catalogueKey).append(" = a.").append(book->catalogueKey);
    text.append(" WHERE a.ID_APURACAO_CONTABIL = 1 ORDER BY a.").append(book->periodKey);
    const auto lines = [&] {
      std::vector<std::string> found;
      db::Query query(connection, text);
      for (query.open(); !query.eof(); query.next()) found.push_back(query.field(0).asText());
      return found;
    };
    const std::vector<std::string> before = lines();
    // Recomputes assessment 1 of company 1 for 2024; the stored lines must come out unchanged.
    assessment::AtualizaTotalizadores(connection, *book, {1, db::Date(2024, 1, 1), db::Date(2024, 12, 31), 1});
    EXPECT_EQ(lines(), before);
  }
}

}  // namespace
