#include "platform/erp/server/tests/ServerFixture.h"

using namespace apuracao;
using apuracao::erp::testing::ServerSideTest;

namespace {

// Chart 1 > 1.01 > 1.01.02 and 2; daily balances of 1.01.02 at the head office
// (ID_FILIAL 0) and at branch 5; one entry with a debit against two credits.
class AccountFunctionsTest : public ServerSideTest {
 protected:
  void SetUp() override {
    ServerSideTest::SetUp();
    connection.execute(R"sql(
      INSERT INTO CONTA_CONTABIL VALUES (1, 1, 1, '1', NULL), (2, 1, 2, '1.01', 1), (3, 1, 3, '1.01.02', 2),
                                        (4, 1, 4, '2', NULL);
      INSERT INTO SALDO_CONTA VALUES (3, '2024-01-10', 0, 100.10, 0), (3, '2024-01-31', 0, 0, 30.05),
                                     (3, '2024-01-31', 5, 50, 0), (3, '2024-02-01', 0, 1000, 0);
      INSERT INTO PLANO_CONTAS_REFERENCIAL VALUES (10, '1.01', '2014-01-01', '2018-12-31'),
                                                  (11, '1.01', '2019-01-01', NULL);
      INSERT INTO CONTA_CONTABIL_REFERENCIAL VALUES (1, 3, 10, NULL, 2018), (2, 3, 11, 2019, NULL);
      INSERT INTO ITEM_LANCAMENTO_CONTABIL VALUES (1, 100, 3, 'D', 100), (2, 100, 4, 'C', 60), (3, 100, 2, 'C', 40);
    )sql");
  }

  db::Decimal amount(const std::string& expression) { return sql("SELECT " + expression).asDecimal(); }
};

}  // namespace

TEST_F(AccountFunctionsTest, LevelOfAClassification) {
  const std::pair<const char*, db::Value> cases[] = {
      {"NIVEL('1')", 1},      {"NIVEL('1.01.02')", 3},  {"NIVEL(' 2.01 ')", 2}, {"NIVEL('1.01.02.003.0004')", 5},
      {"NIVEL('')", nullptr}, {"NIVEL(NULL)", nullptr},
  };
  for (const auto& [expression, expected] : cases)
    EXPECT_EQ(sql(std::string("SELECT ") + expression), expected) << expression;
}

TEST_F(AccountFunctionsTest, ChildrenAreAccountsPointingToTheirParent) {
  EXPECT_EQ(sql("SELECT GROUP_CONCAT(POSSUI_FILHOS(CODIGO_CONTA_CONTABIL), '') FROM "
                "(SELECT CODIGO_CONTA_CONTABIL FROM CONTA_CONTABIL ORDER BY 1)"),
            db::Value("1100"));
  EXPECT_EQ(sql("SELECT POSSUI_FILHOS(NULL)"), db::Value(0));
}

TEST_F(AccountFunctionsTest, BalancesBeforeAndAtADatePerBranch) {
  EXPECT_EQ(amount("SALDO_ANTERIOR(3, '2024-01-31', 1, NULL, NULL, NULL)"), db::Decimal::fromText("100.10"));
  EXPECT_EQ(amount("SALDO_ATUAL(3, '2024-01-31', 1, NULL, NULL, NULL)"), db::Decimal::fromText("70.05"));
  EXPECT_EQ(amount("SALDO_ANTERIOR(3, '2024-02-01', 6, NULL, NULL, NULL)"), db::Decimal::fromText("50"));
  EXPECT_EQ(amount("SALDO_ANTERIOR(3, '2024-02-01', NULL, NULL, NULL, NULL)"), db::Decimal::fromText("120.05"));
  EXPECT_EQ(amount("SALDO_ANTERIOR(3, '2024-01-10', 1, NULL, NULL, NULL)"), db::Decimal());
  EXPECT_EQ(amount("SALDO_ANTERIOR(4, '2024-12-31', 1, NULL, NULL, NULL)"), db::Decimal());
}

TEST_F(AccountFunctionsTest, LedgerBalanceSumsTheBranchesOfValueList1) {
  const char* ledger =
      "SALDO_ANTERIOR(3, 3, '2024-02-01', NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, 1, "
      "0, 0, 0, 0, 0, 0)";
  connection.execute("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1)");
  EXPECT_EQ(amount(ledger), db::Decimal::fromText("70.05"));
  connection.execute("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 6)");
  EXPECT_EQ(amount(ledger), db::Decimal::fromText("120.05"));
}

TEST_F(AccountFunctionsTest, ReferentialAccountInForceAtTheDate) {
  EXPECT_EQ(sql("SELECT PLANO_CONTABIL_REFERENCIAL(3, '2017-06-30')"), db::Value(10));
  EXPECT_EQ(sql("SELECT PLANO_CONTABIL_REFERENCIAL(3, '2024-01-01')"), db::Value(11));
  EXPECT_TRUE(sql("SELECT PLANO_CONTABIL_REFERENCIAL(2, '2024-01-01')").isNull());
}

TEST_F(AccountFunctionsTest, CounterpartsAreTheAccountsOnTheOtherSide) {
  EXPECT_EQ(sql("SELECT CONTRA_PARTIDA(100, 1)"), db::Value("1.01, 2"));
  EXPECT_EQ(sql("SELECT CONTRA_PARTIDA(100, 2)"), db::Value("1.01.02"));
  EXPECT_TRUE(sql("SELECT CONTRA_PARTIDA(100, 9)").isNull());
}

TEST_F(ServerSideTest, LayoutVersionByDateAndSpecialSituation) {
  connection.execute(R"sql(
    INSERT INTO VERSAO_LEIAUTE_SPED VALUES ('ECD', 'N', '2019-01-01', '2019-12-31', '8.00'),
                                           ('ECD', 'N', '2020-01-01', NULL, '9.00'),
                                           ('ECF', 'N', '2024-01-01', '2024-12-31', '0011'),
                                           ('ECF', 'S', '2025-01-01', '2025-12-31', '0011'),
                                           ('ECF', 'N', '2025-01-01', NULL, '0012');
  )sql");
  db::Query ecd(connection, "SELECT BuscaVersaoECD(:data_inicial) versao FROM DUAL");
  const std::pair<db::Date, db::Value> ecdCases[] = {
      {db::Date(2019, 7, 1), "8.00"}, {db::Date(2023, 1, 1), "9.00"}, {db::Date(2010, 1, 1), nullptr}};
  for (const auto& [date, expected] : ecdCases) {
    ecd.setParam("data_inicial", date);
    EXPECT_EQ(ecd.scalar(), expected) << date.iso();
  }
  db::Query ecf(connection, "SELECT BuscaVersaoECF(:data_inicial, :situacaoEspecial) versao FROM DUAL");
  ecf.setParam("data_inicial", db::Date(2025, 3, 1));
  const std::pair<db::Value, db::Value> ecfCases[] = {{0, "0012"}, {nullptr, "0012"}, {5, "0011"}};
  for (const auto& [situation, expected] : ecfCases) {
    ecf.setParam("situacaoEspecial", situation);
    EXPECT_EQ(ecf.scalar(), expected) << situation.asText();
  }
}
