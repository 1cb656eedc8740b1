/*
 * Checks the procedures that remove one assessment's LALUR, LACS and L210 rows. SetUp gives
 * assessments 10 and 11 the same chain of rows in every book table, each row keyed by the
 * assessment's own number. rowsOf(id) can then list which tables still hold an assessment's rows
 * by that key alone. Tests remove the books one at a time and compare the list after each step.
 * They also check that the other assessment, the part B accounts and the accounting entry remain,
 * and that a caller's transaction can undo a removal.
 */
#include <string>

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/erp/server/tests/ServerFixture.h"

using namespace apuracao;
using apuracao::erp::testing::ServerSideTest;

namespace {

// Assessments 10 and 11 with the same book rows each: a LALUR and a LACS line
// with a linked account, its entry and a part B entry, and an L210 line.
class PeriodRemovalTest : public ServerSideTest {
 protected:
  void SetUp() override {
    ServerSideTest::SetUp();
    connection.execute(R"sql(
      INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Matriz');
      INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, GRUPO_CONTAS)
      VALUES (1, 1, 1, '3', 'Receitas', 4);
      INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA) VALUES (1, 1, '2024-05-02');
      INSERT INTO APURACAO_CONTABIL (ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL)
      VALUES (10, 1, '2024-01-01', '2024-12-31'), (11, 1, '2025-01-01', '2025-12-31');
    )sql");
    // Every row for assessment 10 gets id 10 and points at parents with id 10; the period is the
    // first quarter, e.g. "10, '2024-01-01', '2024-03-31'".
    for (int id : {10, 11}) {
      const std::string a = std::to_string(id);
      const std::string period = a + ", '" + (id == 10 ? "2024" : "2025") + "-01-01', '" + (id == 10 ? "2024" : "2025") +
                                 "-03-31'";
      // Each book line takes its catalogue's lowest line id, so there is exactly one row per book;
      // the statements run in one execute, parents before children.
      connection.execute(
          "INSERT INTO APURACAO_LALUR_CONTAS_PARTEB (ID_LALUR_CONTAS_PARTEB, ID_APURACAO_CONTABIL, CODIGO_CONTA)"
          " VALUES (" + a + ", " + a + ", 'B" + a + "');"
          "INSERT INTO APURACAO_LALUR (ID_APURACAO_LALUR, ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL,"
          " ID_TIPO_LANCAMENTO_LALUR) SELECT " + a + ", " + period + ", MIN(ID_TIPO_LANCAMENTO_LALUR)"
          " FROM TIPO_LANCAMENTO_LALUR;"
          "INSERT INTO APURACAO_LACS (ID_APURACAO_LACS, ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL,"
          " ID_TIPO_LANCAMENTO_LACS) SELECT " + a + ", " + period + ", MIN(ID_TIPO_LANCAMENTO_LACS)"
          " FROM TIPO_LANCAMENTO_LACS;"
          "INSERT INTO APURACAO_L210 (ID_APURACAO_L210, ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL,"
          " ID_TIPO_LANCAMENTO_L210) SELECT " + a + ", " + period + ", MIN(ID_TIPO_LANCAMENTO_L210)"
          " FROM TIPO_LANCAMENTO_L210;"
          "INSERT INTO APURACAO_LALUR_CONTAS (ID_APURACAO_LALUR_CONTAS, ID_APURACAO_LALUR, CODIGO_CONTA_CONTABIL)"
          " VALUES (" + a + ", " + a + ", 1);"
          "INSERT INTO APURACAO_LACS_CONTAS (ID_APURACAO_LACS_CONTAS, ID_APURACAO_LACS, CODIGO_CONTA_CONTABIL)"
          " VALUES (" + a + ", " + a + ", 1);"
          "INSERT INTO APURACAO_LALUR_LANCAMENTOS (ID_APURACAO_LALUR_LANCAMENTOS, ID_APURACAO_LALUR_CONTAS,"
          " NUMERO_LANCAMENTO) VALUES (" + a + ", " + a + ", 1);"
          "INSERT INTO APURACAO_LACS_LANCAMENTOS (ID_APURACAO_LACS_LANCAMENTOS, ID_APURACAO_LACS_CONTAS,"
          " NUMERO_LANCAMENTO) VALUES (" + a + ", " + a + ", 1);"
          "INSERT INTO APURACAO_LALUR_LANC_PARTEB (ID_APURACAO_LALUR_LANC_PARTEB, ID_APURACAO_LALUR,"
          " ID_APURACAO_LALUR_C_PARTEB, VALOR, TIPO) VALUES (" + a + ", " + a + ", " + a + ", 1, 'D');"
          "INSERT INTO APURACAO_LACS_LANC_PARTEB (ID_APURACAO_LACS_LANC_PARTEB, ID_APURACAO_LACS,"
          " ID_APURACAO_LACS_CONTAS_PARTEB, VALOR, TIPO) VALUES (" + a + ", " + a + ", " + a + ", 1, 'D');");
    }
  }

  // The rows of each table whose key is the assessment's number (the fixture keys every row so).
  std::string rowsOf(int id) {
    std::string found;
    // The table order matches kAllBooks, and names are joined by single spaces with none leading,
    // so whole strings can be compared.
    for (const char* table : {"APURACAO_LALUR", "APURACAO_LALUR_CONTAS", "APURACAO_LALUR_LANCAMENTOS",
                              "APURACAO_LALUR_LANC_PARTEB", "APURACAO_LACS", "APURACAO_LACS_CONTAS",
                              "APURACAO_LACS_LANCAMENTOS", "APURACAO_LACS_LANC_PARTEB", "APURACAO_L210"})
      if (sql("SELECT COUNT(*) FROM " + std::string(table) + " WHERE ID_" + table + " = " + std::to_string(id))
              .asInt() > 0)
        found += std::string(found.empty() ? "" : " ") + table;
    return found;
  }
};

// The complete listing rowsOf gives while every book of an assessment is present.
constexpr const char* kAllBooks =
    "APURACAO_LALUR APURACAO_LALUR_CONTAS APURACAO_LALUR_LANCAMENTOS APURACAO_LALUR_LANC_PARTEB APURACAO_LACS "
    "APURACAO_LACS_CONTAS APURACAO_LACS_LANCAMENTOS APURACAO_LACS_LANC_PARTEB APURACAO_L210";

TEST_F(PeriodRemovalTest, EachProcedureRemovesOnlyItsBookOfThatAssessment) {
  ASSERT_EQ(rowsOf(10), kAllBooks);
  const db::Value start(db::Date(2024, 1, 1));

  // Removing LACS also takes its accounts, entries and part B entries, but leaves LALUR and L210.
  connection.call("KORVA_FIS.PKG_APURACAO_CONTABIL.apagaperiodoslacs", {10, start});
  EXPECT_EQ(rowsOf(10),
            "APURACAO_LALUR APURACAO_LALUR_CONTAS APURACAO_LALUR_LANCAMENTOS APURACAO_LALUR_LANC_PARTEB "
            "APURACAO_L210");
  connection.call("KORVA_FIS.PKG_APURACAO_CONTABIL.APAGA_PERIODOS_L210", {10, start});
  EXPECT_EQ(rowsOf(10),
            "APURACAO_LALUR APURACAO_LALUR_CONTAS APURACAO_LALUR_LANCAMENTOS APURACAO_LALUR_LANC_PARTEB");
  // With LALUR removed last, nothing of assessment 10 remains.
  connection.call("KORVA_FIS.PKG_APURACAO_CONTABIL.apagaperiodoslalur", {10, start});
  EXPECT_EQ(rowsOf(10), "");

  // The other assessment, the part B accounts and the entries stay.
  EXPECT_EQ(rowsOf(11), kAllBooks);
  // The part B accounts belong to the assessment rather than a period, so both, one per
  // assessment, survive.
  EXPECT_EQ(sql("SELECT COUNT(*) FROM APURACAO_LALUR_CONTAS_PARTEB").asInt(), 2);
  EXPECT_EQ(sql("SELECT COUNT(*) FROM LANCAMENTO_CONTABIL").asInt(), 1);

  // A missing date argument raises an error, while a null assessment is a no-op that leaves
  // assessment 11 whole.
  EXPECT_THROW(connection.call("PKG_APURACAO_CONTABIL.apagaperiodoslalur", {11}), db::DbError);
  connection.call("PKG_APURACAO_CONTABIL.apagaperiodoslalur", {db::Value(), start});
  EXPECT_EQ(rowsOf(11), kAllBooks);
}

TEST_F(PeriodRemovalTest, InsideACallersTransactionTheCallerDecides) {
  {
    // The transaction is never committed, so its destruction must bring back the LALUR rows
    // removed inside it.
    db::Transaction transaction(connection);
    connection.call("PKG_APURACAO_CONTABIL.apagaperiodoslalur", {11, db::Value(db::Date(2025, 1, 1))});
    EXPECT_EQ(rowsOf(11),
              "APURACAO_LACS APURACAO_LACS_CONTAS APURACAO_LACS_LANCAMENTOS APURACAO_LACS_LANC_PARTEB APURACAO_L210");
  }  // rolled back
  EXPECT_EQ(rowsOf(11), kAllBooks);
}

}  // namespace
