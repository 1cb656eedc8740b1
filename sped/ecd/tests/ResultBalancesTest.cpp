// The server's result balances (SALDO_CONTA_DRE) and what the pre-pass leaves
// in value lists 5, 6, 20 and 21 for blocks J and K.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sped/ecd/AccountChart.h"
#include "sped/ecd/AccountPrePass.h"
#include "sped/ecd/ClosingPeriods.h"
#include "sped/ecd/ResultStatement.h"
#include "sped/ecd/tests/EcdFixture.h"

namespace apuracao::sped::ecd::testing {
namespace {

using ::testing::ElementsAre;

class ResultBalancesTest : public EcdTest {
 protected:
  // "list:classification" → amount, for one date.
  std::map<std::string, std::string> balancesAt(const db::Date& date) {
    db::Query query(connection,
                    "SELECT CHAVE, CARACTER, NUMERO FROM CLAUSULA_IN WHERE CHAVE IN (20, 21) AND DATA = :d");
    query.setParam("d", date);
    std::map<std::string, std::string> rows;
    for (query.open(); !query.eof(); query.next())
      rows[query.field(0).asText() + ":" + query.field(1).asText()] = query.field(2).asDecimal().toString();
    return rows;
  }
};

TEST_F(ResultBalancesTest, ProcedureAddsEndAndStartBalancesOfTheResultAccountsPerClosing) {
  // A result movement before the year: it is the start balance.
  sql("INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA) VALUES (8, 1, '2023-12-20');"
      "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
      " ID_FILIAL, TIPO, VALOR) VALUES (15, 8, 3, 0, 'D', 10.05), (16, 8, 10, 5, 'C', 10.05);");
  callResultBalances(connection, db::Date(2024, 1, 1), db::Date(2024, 12, 31), 1);
  // The closing entry of 29/02 is left out of the end balance.
  EXPECT_EQ(balancesAt(db::Date(2024, 2, 29)), (std::map<std::string, std::string>{
                                                   {"20:4", "-160.55"},
                                                   {"20:4.1", "-160.55"},
                                                   {"20:4.1.01", "-160.55"},
                                                   {"21:4", "-10.05"},
                                                   {"21:4.1", "-10.05"},
                                                   {"21:4.1.01", "-10.05"},
                                               }));
  // A period without a closing is dated at its end.
  callResultBalances(connection, db::Date(2023, 1, 1), db::Date(2023, 12, 31), 1);
  EXPECT_EQ(balancesAt(db::Date(2023, 12, 31)).at("20:4.1.01"), "-10.05");
}

TEST_F(ResultBalancesTest, PrePassFillsTheListsBlocksJAndKRead) {
  generate(parameters());
  EXPECT_EQ(balancesAt(db::Date(2024, 2, 29)).at("20:4.1.01"), "-150.5");
  const auto texts = [this](int key) {
    db::Query query(connection, "SELECT DISTINCT CARACTER FROM CLAUSULA_IN WHERE CHAVE = :k ORDER BY 1");
    query.setParam("k", key);
    std::vector<std::string> values;
    for (query.open(); !query.eof(); query.next()) values.push_back(query.field(0).asText());
    return values;
  };
  // Parents of the K200 accounts (empty for the top level) and the J150 accounts.
  EXPECT_THAT(texts(5), ElementsAre("", "1", "1.1", "2", "2.1", "3", "3.1", "4", "4.1", "4.1.01"));
  EXPECT_THAT(texts(6), ElementsAre("", "1", "1.1", "2", "2.1", "3", "3.1", "4", "4.1"));

  const auto periods = closingPeriods(connection, 1, db::Date(2024, 1, 1), db::Date(2024, 2, 29));
  ASSERT_EQ(periods.size(), 1U);
  EXPECT_EQ(periods[0].closingDate, db::Date(2024, 2, 29));
  EXPECT_FALSE(periods[0].previousPeriod);
}

TEST_F(ResultBalancesTest, ResultStatementMovesTheOtherGroupOneLevelDown) {
  // Two top-level result groups; the result account lies under "3".
  sql("UPDATE CONTA_CONTABIL SET GRUPO_CONTAS = 4 WHERE CODIGO_CONTA_CONTABIL IN (11, 12, 13);"
      "UPDATE CONTA_CONTABIL SET CODIGO_CONTA_RESULTADO = 13 WHERE CODIGO_CONTA_CONTABIL = 10;"
      "INSERT INTO CLAUSULA_IN (CHAVE, CARACTER, DATA, NUMERO) VALUES"
      " (20, '3', '2024-02-29', -150.5), (20, '4', '2024-02-29', -150.5), (20, '4.1.01', '2024-02-29', 80);");
  const AccountChart chart = AccountChart::load(connection, 1);
  const auto rows = resultStatement(connection, chart, db::Date(2024, 2, 29));
  ASSERT_EQ(rows.size(), 6U);
  EXPECT_EQ(rows[0].code, "3");
  EXPECT_EQ(rows[0].level, 1);
  EXPECT_EQ(rows[0].endIndicator, 'D');  // level 1 with a credit balance
  EXPECT_EQ(rows[3].code, "4");
  EXPECT_EQ(rows[3].level, 2);
  EXPECT_EQ(rows[3].parentCode, "3");
  EXPECT_EQ(rows[3].endIndicator, 'C');
  EXPECT_EQ(rows[5].code, "4.1.01");
  EXPECT_EQ(rows[5].level, 4);
  EXPECT_EQ(rows[5].endIndicator, 'D');
  EXPECT_EQ(rows[5].order, 6);
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
