/*
 * Checks the account SQL functions and the layout-version functions, running SQL on the fixture's
 * connection and comparing scalar results. SetUp seeds a small chart, daily balances, referential
 * mappings and one entry, and each expected value follows from those rows. The balance tests also
 * show how the branch argument and the CLAUSULA_IN value list select rows.
 */
#include "platform/erp/server/tests/ServerFixture.h"

using namespace apuracao;
using apuracao::erp::testing::ServerSideTest;

namespace {

// Chart 1 > 1.01 > 1.01.02 and 2; daily balances of 1.01.02 at the head office
// (ID_FILIAL 0) and at branch 5 in 2024; one entry of 2030 with a debit against
// two credits; 1.01.02 mapped to one referential account until 2018 and
// another from 2019.
class AccountFunctionsTest : public ServerSideTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first; the inserts below use its connection.
    ServerSideTest::SetUp();
    connection.execute(R"sql(
      INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Matriz');
      INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO,
                                  SEQUENCIAL_PAI, GRUPO_CONTAS)
      VALUES (1, 1, 1, '1', 'Ativo', NULL, 1), (2, 1, 2, '1.01', 'Circulante', 1, 1),
             (3, 1, 3, '1.01.02', 'Caixa', 2, 1), (4, 1, 4, '2', 'Passivo', NULL, 2);
      INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, DATA, ID_FILIAL, TOTAL_DEBITO, TOTAL_CREDITO)
      VALUES (3, '2024-01-10', 0, 100.10, 0), (3, '2024-01-31', 0, 0, 30.05), (3, '2024-01-31', 5, 50, 0),
             (3, '2024-02-01', 0, 1000, 0);
      INSERT INTO PLANO_CONTAS_REFERENCIAL (ID_PLANO_CONTAS_REFERENCIAL, CODIGO, DESCRICAO, TIPO, NIVEL, TABELA,
                                            CODIGO_PLANO_REFERENCIAL, COD_INSTITUICAO_RESPONSAVEL,
                                            DATA_INICIO_VALIDADE, DATA_FIM_VALIDADE)
      VALUES (900010, '9.01', 'Antiga', 'A', 2, 'L100A', 99, '10', '2014-01-01', '2018-12-31'),
             (900011, '9.01', 'Atual', 'A', 2, 'L100A', 99, '10', '2019-01-01', NULL);
      INSERT INTO CONTA_CONTABIL_REFERENCIAL (ID_CONTA_CONTABIL_REFERENCIAL, CODIGO_CONTA_CONTABIL,
                                              ID_PLANO_CONTAS_REFERENCIAL, ANO_INICIO, ANO_FIM)
      VALUES (1, 3, 900010, NULL, 2018), (2, 3, 900011, 2019, NULL);
      INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA) VALUES (100, 1, '2030-06-30');
      INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,
                                            TIPO, VALOR)
      VALUES (1, 100, 3, 'D', 100), (2, 100, 4, 'C', 60), (3, 100, 2, 'C', 40);
    )sql");
  }

  // Wraps the expression in SELECT and reads the result as a Decimal, so balances compare as
  // Decimal values.
  db::Decimal amount(const std::string& expression) { return sql("SELECT " + expression).asDecimal(); }
};

}  // namespace

TEST_F(AccountFunctionsTest, LevelOfAClassification) {
  // NIVEL counts dot-separated segments after trimming spaces: ' 2.01 ' gives 2 and five segments
  // give 5. Empty text and NULL both give NULL.
  const std::pair<const char*, db::Value> cases[] = {
      {"NIVEL('1')", 1},      {"NIVEL('1.01.02')", 3},  {"NIVEL(' 2.01 ')", 2}, {"NIVEL('1.01.02.003.0004')", 5},
      {"NIVEL('')", nullptr}, {"NIVEL(NULL)", nullptr},
  };
  for (const auto& [expression, expected] : cases)
    EXPECT_EQ(sql(std::string("SELECT ") + expression), expected) << expression;
}

TEST_F(AccountFunctionsTest, ChildrenAreAccountsPointingToTheirParent) {
  db::Query children(connection,
                    "SELECT POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) FILHOS FROM CONTA_CONTABIL ORDER BY CODIGO_CONTA_CONTABIL");
  children.open();
  std::string flags;
  for (; !children.eof(); children.next()) flags += std::to_string(children.field("FILHOS").asInt());
  // Accounts 1 and 2 are the SEQUENCIAL_PAI of 2 and 3, so they report 1, while 3 and 4 report 0.
  // A NULL code gives 0, not NULL.
  EXPECT_EQ(flags, "1100");
  EXPECT_EQ(sql("SELECT POSSUI_FILHOS(NULL)"), db::Value(0));
}

TEST_F(AccountFunctionsTest, BalancesBeforeAndAtADatePerBranch) {
  // Branch argument 1 picks the ID_FILIAL 0 rows. Before 2024-01-31 only the 100.10 debit counts,
  // while SALDO_ATUAL also takes that day's 30.05 credit: 100.10 - 30.05 = 70.05.
  EXPECT_EQ(amount("SALDO_ANTERIOR(3, '2024-01-31', 1, NULL, NULL, NULL)"), db::Decimal::fromText("100.10"));
  EXPECT_EQ(amount("SALDO_ATUAL(3, '2024-01-31', 1, NULL, NULL, NULL)"), db::Decimal::fromText("70.05"));
  // Argument 6 picks branch 5, whose 50 debit is its only row before 2024-02-01. NULL takes every
  // branch: 70.05 + 50 = 120.05.
  EXPECT_EQ(amount("SALDO_ANTERIOR(3, '2024-02-01', 6, NULL, NULL, NULL)"), db::Decimal::fromText("50"));
  EXPECT_EQ(amount("SALDO_ANTERIOR(3, '2024-02-01', NULL, NULL, NULL, NULL)"), db::Decimal::fromText("120.05"));
  // A date on the account's first row, or an account with no rows, compares equal to
  // db::Decimal().
  EXPECT_EQ(amount("SALDO_ANTERIOR(3, '2024-01-10', 1, NULL, NULL, NULL)"), db::Decimal());
  EXPECT_EQ(amount("SALDO_ANTERIOR(4, '2024-12-31', 1, NULL, NULL, NULL)"), db::Decimal());
}

TEST_F(AccountFunctionsTest, LedgerBalanceSumsTheBranchesOfValueList1) {
  // This 18-argument form takes its branches from the CLAUSULA_IN rows keyed 1 rather than from a
  // branch argument.
  const char* ledger =
      "SALDO_ANTERIOR(3, 3, '2024-02-01', NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, 1, "
      "0, 0, 0, 0, 0, 0)";
  connection.execute("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1)");
  // NUMERO 1 alone selects the head office: 100.10 - 30.05 = 70.05 before 2024-02-01.
  EXPECT_EQ(amount(ledger), db::Decimal::fromText("70.05"));
  connection.execute("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 6)");
  // Adding 6 brings in branch 5's 50, giving 120.05; the TEMP rows persist between statements on
  // the same connection.
  EXPECT_EQ(amount(ledger), db::Decimal::fromText("120.05"));
}

TEST_F(AccountFunctionsTest, ReferentialAccountInForceAtTheDate) {
  // 2017 falls in the mapping ending in 2018, and 2024 in the one starting in 2019. Account 2 has
  // no mapping, so it gives NULL.
  EXPECT_EQ(sql("SELECT PLANO_CONTABIL_REFERENCIAL(3, '2017-06-30')"), db::Value(900010));
  EXPECT_EQ(sql("SELECT PLANO_CONTABIL_REFERENCIAL(3, '2024-01-01')"), db::Value(900011));
  EXPECT_TRUE(sql("SELECT PLANO_CONTABIL_REFERENCIAL(2, '2024-01-01')").isNull());
}

TEST_F(AccountFunctionsTest, CounterpartsAreTheAccountsOnTheOtherSide) {
  // Item 1 is the debit, so its counterparts are the credits on accounts 2 and 4, joined as '1.01,
  // 2'. Item 2, a credit, gets the debit's account '1.01.02', and a missing item gives NULL.
  EXPECT_EQ(sql("SELECT CONTRA_PARTIDA(100, 1)"), db::Value("1.01, 2"));
  EXPECT_EQ(sql("SELECT CONTRA_PARTIDA(100, 2)"), db::Value("1.01.02"));
  EXPECT_TRUE(sql("SELECT CONTRA_PARTIDA(100, 9)").isNull());
}

// Against the published versions of the reference data.
TEST_F(ServerSideTest, LayoutVersionByDateAndSpecialSituation) {
  db::Query ecd(connection, "SELECT BuscaVersaoECD(:data_inicial) versao FROM DUAL");
  const std::pair<db::Date, db::Value> ecdCases[] = {
      {db::Date(2019, 7, 1), "8.00"}, {db::Date(2023, 1, 1), "9.00"}, {db::Date(2005, 1, 1), nullptr}};
  for (const auto& [date, expected] : ecdCases) {
    ecd.setParam("data_inicial", date);
    EXPECT_EQ(ecd.scalar(), expected) << date.iso();
  }
  db::Query ecf(connection, "SELECT BuscaVersaoECF(:data_inicial, :situacaoEspecial) versao FROM DUAL");
  ecf.setParam("data_inicial", db::Date(2025, 3, 1));
  // A NULL special situation answers as 0 does, while 5 selects a different version on the same
  // date.
  const std::pair<db::Value, db::Value> ecfCases[] = {{0, "0012"}, {nullptr, "0012"}, {5, "0011"}};
  for (const auto& [situation, expected] : ecfCases) {
    ecf.setParam("situacaoEspecial", situation);
    EXPECT_EQ(ecf.scalar(), expected) << situation.asText();
  }
}
