/*
 * Exercises the consolidation procedures geraempresaconsolidada and geranovoregistro through
 * Connection::call, for a company with two assessments. prepare and carryOver wrap the calls.
 * companies, mappings and count render the ECD tables as one string or a count, so each check is a
 * single comparison. The tests cover repeated calls, period clipping, copying between assessments,
 * null or zero inputs, wrong argument counts and a caller's transaction.
 */
#include <cstdint>
#include <string>

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/erp/server/tests/ServerFixture.h"

using namespace apuracao;
using apuracao::erp::testing::ServerSideTest;

namespace {

// Company 1 keeps assessments 10 (2024) and 11 (2025) and consolidates
// companies 2 and 3; account 1 of its chart is mapped to accounts of both.
class ConsolidationProceduresTest : public ServerSideTest {
 protected:
  void SetUp() override {
    ServerSideTest::SetUp();
    connection.execute(R"sql(
      INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Matriz'), (2, 'Controlada'), (3, 'Coligada');
      INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, GRUPO_CONTAS)
      VALUES (1, 1, 1, '1.1', 'Caixa', 1), (2, 1, 2, '1.2', 'Clientes', 1),
             (21, 2, 1, '1.1', 'Caixa', 1), (31, 3, 1, '1.1', 'Caixa', 1);
      INSERT INTO APURACAO_CONTABIL (ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL)
      VALUES (10, 1, '2024-01-01', '2024-12-31'), (11, 1, '2025-01-01', '2025-12-31');
    )sql");
  }

  void prepare(const db::Value& assessment, int year) {
    // The company is always 1 and the period is the whole calendar year.
    connection.call("KORVA_FIS.PKG_APURACAO_CONTABIL.geraempresaconsolidada",
                    {assessment, 1, db::Date(year, 1, 1), db::Date(year, 12, 31)});
  }
  void carryOver(const db::Value& earlier) {
    // Always copies into assessment 11 for 2025, from whichever earlier assessment is given.
    connection.call("KORVA_FIS.PKG_APURACAO_CONTABIL.geranovoregistro",
                    {earlier, 11, db::Date(2025, 1, 1), db::Date(2025, 12, 31)});
  }

  // The assessment's company rows: "company participation% consolidation% start..end", by company.
  std::string companies(int assessment) {
    db::Query query(connection,
                    "SELECT CODIGO_EMPRESA, PARTICIPACAO, PERCENTUAL_CONSOLIDACAO, DATA_INICIAL, DATA_FINAL"
                    " FROM ECD_EMPRESA_CONSOLIDADA WHERE ID_APURACAO_CONTABIL = :a ORDER BY CODIGO_EMPRESA");
    query.setParam("a", assessment);
    std::string rows;
    for (query.open(); !query.eof(); query.next()) {
      if (!rows.empty()) rows += "; ";
      // Percentages are formatted to two decimals, so 25.5 shows as 25.50.
      rows.append(query.field(0).asText()).append(" ").append(query.field(1).asDecimal().format(2));
      rows.append("% ").append(query.field(2).asDecimal().format(2)).append("% ");
      rows.append(query.field(3).asDate().iso()).append("..").append(query.field(4).asDate().iso());
    }
    return rows;
  }
  // The assessment's mappings: "account>company:target", by key.
  std::string mappings(int assessment) {
    db::Query query(connection,
                    "SELECT CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA_CONSOLIDADA FROM ECD_CONTA_CONSOLIDADA"
                    " WHERE ID_APURACAO_CONTABIL = :a ORDER BY ID_ECD_CONTA_CONSOLIDADA");
    query.setParam("a", assessment);
    std::string rows;
    for (query.open(); !query.eof(); query.next())
      rows.append(rows.empty() ? "" : " ")
          .append(query.field(0).asText())
          .append(">")
          .append(query.field(1).asText())
          .append(":")
          .append(query.field(2).asText());
    return rows;
  }
  std::int64_t count(const std::string& table, int assessment) {
    // Counts are filtered by assessment, so the rows of 10 and 11 are told apart.
    return sql("SELECT COUNT(*) FROM " + table + " WHERE ID_APURACAO_CONTABIL = " + std::to_string(assessment))
        .asInt();
  }
};

TEST_F(ConsolidationProceduresTest, PreparingAddsTheOwnCompanyOnceAndKeepsEveryRowInThePeriod) {
  prepare(10, 2024);
  // On an empty table the first run adds only the own company, at 100 percent in both columns over
  // the year.
  EXPECT_EQ(companies(10), "1 100.00% 100.00% 2024-01-01..2024-12-31");

  // Rows of a period that has since moved: the own row takes the new dates, the
  // others are brought inside them, a row already inside keeps its dates.
  connection.execute(
      "UPDATE ECD_EMPRESA_CONSOLIDADA SET PARTICIPACAO = 80, DATA_INICIAL = '2023-07-01', DATA_FINAL = '2024-03-31';"
      "INSERT INTO ECD_EMPRESA_CONSOLIDADA (ID_ECD_EMPRESA_CONSOLIDADA, ID_APURACAO_CONTABIL, CODIGO_EMPRESA,"
      " DATA_INICIAL, DATA_FINAL, PARTICIPACAO, PERCENTUAL_CONSOLIDACAO)"
      " VALUES (900, 10, 2, '2024-03-01', '2025-06-30', 60, 60), (901, 10, 3, '2024-02-01', '2024-11-30', 25, 0);");
  // The own row moves to 2024-01-01..2024-12-31 but keeps its changed participation of 80. Company
  // 2's end of 2025-06-30 is cut to 2024-12-31, and company 3 already lies inside the year.
  prepare(10, 2024);
  EXPECT_EQ(companies(10),
            "1 80.00% 100.00% 2024-01-01..2024-12-31; 2 60.00% 60.00% 2024-03-01..2024-12-31; "
            "3 25.00% 0.00% 2024-02-01..2024-11-30");
  prepare(10, 2024);
  // A third run adds no second own row and leaves assessment 11 untouched.
  EXPECT_EQ(count("ECD_EMPRESA_CONSOLIDADA", 10), 3);
  EXPECT_EQ(count("ECD_EMPRESA_CONSOLIDADA", 11), 0);

  // A null assessment does nothing; a wrong argument count is refused.
  connection.call("PKG_APURACAO_CONTABIL.geraempresaconsolidada",
                  {db::Value(), 1, db::Date(2025, 1, 1), db::Date(2025, 12, 31)});
  // The total across all assessments is still 3, so the null call inserted nothing.
  EXPECT_EQ(sql("SELECT COUNT(*) FROM ECD_EMPRESA_CONSOLIDADA").asInt(), 3);
  // Three arguments where four are expected are refused with a DbError.
  EXPECT_THROW(connection.call("PKG_APURACAO_CONTABIL.geraempresaconsolidada", {10, 1, db::Date(2024, 1, 1)}),
               db::DbError);
  EXPECT_THROW(connection.call("PKG_APURACAO_CONTABIL.geranovoregistro", {10, 11}), db::DbError);
}

TEST_F(ConsolidationProceduresTest, ANewAssessmentGetsTheEarlierCompaniesAndMappingsButNotTheEliminations) {
  connection.execute(R"sql(
    INSERT INTO ECD_EMPRESA_CONSOLIDADA (ID_ECD_EMPRESA_CONSOLIDADA, ID_APURACAO_CONTABIL, CODIGO_EMPRESA,
      DATA_INICIAL, DATA_FINAL, PARTICIPACAO, PERCENTUAL_CONSOLIDACAO)
    VALUES (900, 10, 1, '2024-01-01', '2024-12-31', 100, 100), (901, 10, 2, '2024-01-01', '2024-12-31', 60, 60),
           (902, 10, 3, '2024-04-01', '2024-12-31', 25.5, 0);
    INSERT INTO ECD_CONTA_CONSOLIDADA (ID_ECD_CONTA_CONSOLIDADA, ID_APURACAO_CONTABIL, CODIGO_CONTA_CONTABIL,
      CODIGO_EMPRESA, CONTA_CONSOLIDADA) VALUES (900, 10, 1, 2, 21), (901, 10, 1, 3, 31);
    INSERT INTO ECD_VALOR_ELIMINADO (ID_ECD_VALOR_ELIMINADO, ID_APURACAO_CONTABIL, CODIGO_CONTA_CONTABIL,
      EMPRESA_PARTICIPANTE, CONTRA_PARTIDA, VALOR, TIPO) VALUES (900, 10, 2, 2, 1, 500, 'D');
  )sql");
  // Every row takes the new year's dates, even company 3 with its later start, while participation
  // and percentages carry over unchanged.
  const std::string carried =
      "1 100.00% 100.00% 2025-01-01..2025-12-31; 2 60.00% 60.00% 2025-01-01..2025-12-31; "
      "3 25.50% 0.00% 2025-01-01..2025-12-31";
  // Two runs give the same rows, so repeating the copy duplicates neither companies nor mappings.
  for (int run = 0; run < 2; ++run) {
    carryOver(10);
    EXPECT_EQ(companies(11), carried) << "run " << run;
    EXPECT_EQ(mappings(11), "1>2:21 1>3:31") << "run " << run;
  }
  // The elimination of assessment 10 is not copied.
  EXPECT_EQ(count("ECD_VALOR_ELIMINADO", 11), 0);
  // The source assessment keeps its rows as they were.
  EXPECT_EQ(companies(10),
            "1 100.00% 100.00% 2024-01-01..2024-12-31; 2 60.00% 60.00% 2024-01-01..2024-12-31; "
            "3 25.50% 0.00% 2024-04-01..2024-12-31");
  EXPECT_EQ(mappings(10), "1>2:21 1>3:31");
}

TEST_F(ConsolidationProceduresTest, WithoutAnEarlierAssessmentOnlyTheOwnCompanyIsMade) {
  // A NULL and a 0 earlier assessment both act as none. The second pass also shows the own row is
  // not duplicated.
  for (const db::Value& earlier : {db::Value(), db::Value(0)}) {
    carryOver(earlier);
    EXPECT_EQ(companies(11), "1 100.00% 100.00% 2025-01-01..2025-12-31");
    EXPECT_EQ(mappings(11), "");
  }
}

TEST_F(ConsolidationProceduresTest, InsideACallersTransactionTheCallerDecides) {
  {
    db::Transaction transaction(connection);
    // The procedure leaves committing to the caller: its row is visible inside the transaction and
    // gone once the scope ends without a commit.
    prepare(10, 2024);
    EXPECT_EQ(count("ECD_EMPRESA_CONSOLIDADA", 10), 1);
  }  // rolled back
  EXPECT_EQ(count("ECD_EMPRESA_CONSOLIDADA", 10), 0);
}

}  // namespace
