// L210 periods and their computed lines, on the run's engine.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "assessment/L210Totals.h"
#include "assessment/tests/AssessmentFixture.h"

namespace db = apuracao::db;
namespace assessment = apuracao::assessment;
using assessment::testing::assessmentDatabase;
using assessment::testing::insertAssessment;

namespace {

// Assessment 10: company 1, calendar 2024, quarterly.
struct L210Totals : ::testing::Test {
  // Every test gets its own database from assessmentDatabase.
  db::Connection connection = assessmentDatabase();
  // These are the bounds of the second quarter, the only period
  // TheComputedLinesOfAQuarterUseTheValuesJustComputed recomputes.
  const db::Date q2Start{2024, 4, 1};
  const db::Date q2End{2024, 6, 30};

  void SetUp() override {
    insertAssessment(connection, 10, 1, "DATA_INICIAL, DATA_FINAL, ECF_FORMA_APURACAO",
                     "'2024-01-01', '2024-12-31', 'T'");
    // This creates the L210 rows of every quarter of assessment 10, all with zero values.
    connection.call("PKG_APURACAO_CONTABIL.INSERE_PERIODOS_L210", {10, 1, db::Date(2024, 1, 1)});
  }

  // The filter selects the single Q2 row of assessment 10 for one line code, found through
  // TIPO_LANCAMENTO_L210.
  static std::string lineFilter(const std::string& code) {
    return " WHERE ID_APURACAO_CONTABIL = 10 AND DATA_INICIAL = '2024-04-01' AND ID_TIPO_LANCAMENTO_L210 ="
           " (SELECT ID_TIPO_LANCAMENTO_L210 FROM TIPO_LANCAMENTO_L210 WHERE CODIGO_LANCAMENTO = '" +
           code + "')";
  }

  void set(const std::map<std::string, std::string>& values) {
    for (const auto& [code, value] : values) {
      db::Query update(connection, "UPDATE APURACAO_L210 SET VALOR = " + value + lineFilter(code));
      // Each update must touch exactly one row, so a wrong or absent code fails and is named in
      // the message.
      ASSERT_EQ(update.execute(), 1) << code;
    }
  }

  std::string line(const std::string& code) {
    db::Query query(connection, "SELECT VALOR FROM APURACAO_L210" + lineFilter(code));
    // The value is formatted with two decimals, so 70.5 compares as "70.50".
    return query.scalar().asDecimal().format(2);
  }

  std::int64_t count(const std::string& sql) {
    db::Query query(connection, sql);
    return query.scalar().asInt();
  }
};

TEST_F(L210Totals, EachQuarterGetsEveryLineInForceOnce) {
  // Lines in force at any time during 2024 are those starting by its end and not ended before its
  // start.
  const std::int64_t lines = count(
      "SELECT COUNT(*) FROM TIPO_LANCAMENTO_L210 WHERE DATA_INICIO <= '2024-12-31'"
      " AND (DATA_FIM IS NULL OR DATA_FIM >= '2024-01-01')");
  connection.call("PKG_APURACAO_CONTABIL.INSERE_PERIODOS_L210", {10, 1, db::Date(2024, 1, 1)});  // again: nothing new
  // Four quarters, each with every line once, shows the second call added no duplicates.
  EXPECT_EQ(count("SELECT COUNT(*) FROM APURACAO_L210 WHERE ID_APURACAO_CONTABIL = 10"), 4 * lines);
  EXPECT_EQ(count("SELECT COUNT(DISTINCT DATA_INICIAL) FROM APURACAO_L210 WHERE ID_APURACAO_CONTABIL = 10"), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM APURACAO_L210 WHERE VALOR <> 0"), 0);
}

TEST_F(L210Totals, TheComputedLinesOfAQuarterUseTheValuesJustComputed) {
  // Own production 100 + 23.05 (a line between 23 and 24) - closing stock 30; resale 50 - 10;
  // services 7 - 2; 67 and 68 add 1 and 2; other costs 71 + 93 - 94 + 97.
  set({{"2", "100"}, {"23.05", "0.50"}, {"30", "30"}, {"33", "50"}, {"36", "10"}, {"39", "7"}, {"65", "2"},
       {"67", "1"}, {"68", "2"}, {"71", "20"}, {"93", "5"}, {"94", "4"}, {"97", "0.25"}, {"31", "999"}});
  assessment::RecalculaColunaL210(connection, 10, q2Start, q2End);

  // 31 is 100 + 0.50 − 30 = 70.50, replacing the preset 999. 37 is 50 − 10 = 40. 66 is 7 − 2 = 5.
  // 69 is 70.50 + 40 + 5 + 1 + 2 = 118.50. 98 is 20 + 5 − 4 + 0.25 = 21.25. 99 is 118.50 + 21.25 =
  // 139.75.
  const std::map<std::string, std::string> expected{{"31", "70.50"}, {"37", "40.00"},  {"66", "5.00"},
                                                    {"69", "118.50"}, {"98", "21.25"}, {"99", "139.75"}};
  for (const auto& [code, value] : expected) EXPECT_EQ(line(code), value) << code;
  // Only the quarter asked for.
  EXPECT_EQ(count("SELECT COUNT(*) FROM APURACAO_L210 WHERE VALOR <> 0 AND DATA_INICIAL <> '2024-04-01'"), 0);
}

TEST_F(L210Totals, EveryPeriodOfTheAssessmentCanBeRecomputedAtOnce) {
  set({{"2", "10"}});
  // The fourth quarter gets its own input, 33 = 5, so its results show whether it was recomputed.
  connection.execute("UPDATE APURACAO_L210 SET VALOR = 5 WHERE DATA_INICIAL = '2024-10-01' AND ID_TIPO_LANCAMENTO_L210 ="
                     " (SELECT ID_TIPO_LANCAMENTO_L210 FROM TIPO_LANCAMENTO_L210 WHERE CODIGO_LANCAMENTO = '33')");
  assessment::RecalculaPeriodosL210(connection, 10);
  EXPECT_EQ(line("31"), "10.00");
  // In Q4, 37 is 5 − 0, and 69 and 99 carry that 5 with every other line zero. All three must
  // equal 5.
  EXPECT_EQ(count("SELECT COUNT(*) FROM APURACAO_L210 a JOIN TIPO_LANCAMENTO_L210 t"
                  " ON t.ID_TIPO_LANCAMENTO_L210 = a.ID_TIPO_LANCAMENTO_L210"
                  " WHERE a.DATA_INICIAL = '2024-10-01' AND t.CODIGO_LANCAMENTO IN ('37', '69', '99') AND a.VALOR = 5"),
            3);
}

}  // namespace
