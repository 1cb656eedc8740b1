// Copying a period's parametrization, on the run's engine.
#include <string>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/erp/server/tests/ServerFixture.h"
#include "platform/erp/testing/RefusedWrite.h"

using namespace apuracao;
using apuracao::erp::testing::ServerSideTest;

namespace {

// Company 1. Assessment 10: 2024 quarterly, its first quarter's LALUR line 8 with a value, a history,
// a part B entry on account 'PF-1' and an accounting account with one linked entry.
// 11: 2025 annual. 12: 2024 quarterly too (the same quarters). 13: 2025, closed nowhere but without rows.
class PeriodCopyTest : public ServerSideTest {
 protected:
  void SetUp() override {
    ServerSideTest::SetUp();
    connection.execute(R"sql(
      INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Matriz');
      INSERT INTO APURACAO_CONTABIL (ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, ECF_FORMA_APURACAO) VALUES
        (10, 1, '2024-01-01', '2024-12-31', 'T'), (11, 1, '2025-01-01', '2025-12-31', 'A'),
        (12, 1, '2024-01-01', '2024-12-31', 'T');
      INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, GRUPO_CONTAS, ATIVA) VALUES
        (300, 1, 300, '3.2.01', 'Multas', 4, 1);
      INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM) VALUES (1, 1, '2024-02-10', 1);
      INSERT INTO APURACAO_LALUR_CONTAS_PARTEB (ID_LALUR_CONTAS_PARTEB, ID_APURACAO_CONTABIL, CODIGO_CONTA, DESCRICAO,
        SALDO_INICIAL, TIPO, TIPO_TRIBUTO) VALUES (500, 10, 'PF-1', 'PREJUIZO', 1000, 'D', 'I');
    )sql");
    connection.call("PKG_APURACAO_CONTABIL.InserePeriodosLalur", {10, 1, db::Date(2024, 1, 1)});
    connection.execute("UPDATE APURACAO_LALUR SET VALOR = 150.25, HISTORICO = 'multas'" + line(10, "2024-01-01", "8"));
    // The generated id of that line is the parent for the three child inserts below; the fixed ids
    // chain them: part B entry 900 points at account 500, account link 700 at the line, entry link
    // 800 at 700.
    const std::int64_t q1 = key(10, "2024-01-01", "8");
    connection.execute(
        "INSERT INTO APURACAO_LALUR_LANC_PARTEB (ID_APURACAO_LALUR_LANC_PARTEB, ID_APURACAO_LALUR,"
        " ID_APURACAO_LALUR_C_PARTEB, VALOR, TIPO) VALUES (900, " + std::to_string(q1) + ", 500, 30, 'C')");
    connection.execute("INSERT INTO APURACAO_LALUR_CONTAS (ID_APURACAO_LALUR_CONTAS, ID_APURACAO_LALUR,"
                       " CODIGO_CONTA_CONTABIL, VALOR, TIPO) VALUES (700, " + std::to_string(q1) + ", 300, 120.25, 'D')");
    connection.execute("INSERT INTO APURACAO_LALUR_LANCAMENTOS (ID_APURACAO_LALUR_LANCAMENTOS,"
                       " ID_APURACAO_LALUR_CONTAS, NUMERO_LANCAMENTO) VALUES (800, 700, 1)");
  }

  // Builds a WHERE clause that selects one book row by assessment, period start and line code
  // within catalogue table M300A; shared by updates here and by key().
  static std::string line(int assessment, const std::string& start, const std::string& code) {
    return " WHERE ID_APURACAO_CONTABIL = " + std::to_string(assessment) + " AND DATA_INICIAL = '" + start +
           "' AND ID_TIPO_LANCAMENTO_LALUR = (SELECT ID_TIPO_LANCAMENTO_LALUR FROM TIPO_LANCAMENTO_LALUR"
           " WHERE CODIGO_LANCAMENTO = '" + code + "' AND TABELA = 'M300A')";
  }

  // Returns 0 when no row matches, which contents() reports as "missing" instead of querying
  // children of a nonexistent id.
  std::int64_t key(int assessment, const std::string& start, const std::string& code) {
    const db::Value found = sql("SELECT ID_APURACAO_LALUR FROM APURACAO_LALUR" + line(assessment, start, code));
    return found.isNull() ? 0 : found.asInt();
  }

  // "value|history|part B entries|accounts|links" of a line (amounts of the children in cents).
  std::string contents(int assessment, const std::string& start, const std::string& code) {
    const std::string id = std::to_string(key(assessment, start, code));
    if (id == "0") return "missing";
    // Traced on the fixture's first quarter: value 150.25, history multas, part B "1 PF-1 3000C"
    // (one entry, 30 as 3000 cents, type C), accounts "1 300 12025D", links "1".
    return sql("SELECT VALOR FROM APURACAO_LALUR WHERE ID_APURACAO_LALUR = " + id).asDecimal().format(2) + "|" +
           sql("SELECT HISTORICO FROM APURACAO_LALUR WHERE ID_APURACAO_LALUR = " + id).asText() + "|" +
           sql("SELECT COUNT(*) || ' ' || MAX(c.CODIGO_CONTA) || ' ' || CAST(100 * MAX(e.VALOR) AS INTEGER) || MAX(e.TIPO)"
               " FROM APURACAO_LALUR_LANC_PARTEB e JOIN APURACAO_LALUR_CONTAS_PARTEB c"
               " ON c.ID_LALUR_CONTAS_PARTEB = e.ID_APURACAO_LALUR_C_PARTEB WHERE e.ID_APURACAO_LALUR = " + id)
               .asText() +
           "|" +
           sql("SELECT COUNT(*) || ' ' || MAX(CODIGO_CONTA_CONTABIL) || ' ' || CAST(100 * MAX(VALOR) AS INTEGER) || MAX(TIPO)"
               " FROM APURACAO_LALUR_CONTAS WHERE ID_APURACAO_LALUR = " + id)
               .asText() +
           "|" +
           sql("SELECT COUNT(*) FROM APURACAO_LALUR_LANCAMENTOS l JOIN APURACAO_LALUR_CONTAS c"
               " ON c.ID_APURACAO_LALUR_CONTAS = l.ID_APURACAO_LALUR_CONTAS WHERE c.ID_APURACAO_LALUR = " + id)
               .asText();
  }

  // Arguments go as origin assessment, origin period label, destination assessment, destination
  // period label, with labels such as T1 or A as the tests use them.
  void copy(const char* procedure, int origin, const char* from, int destination, const char* to) {
    connection.call(std::string("PKG_APURACAO_CONTABIL.") + procedure, {origin, from, destination, to});
  }
};

TEST_F(PeriodCopyTest, ALineCarriesItsValueAndChildrenAndItsLinksOnlyBetweenPeriodsOfTheSameDates) {
  const std::string origin = contents(10, "2024-01-01", "8");
  // Baseline that the same-dates copy below must reproduce exactly.
  EXPECT_EQ(origin, "150.25|multas|1 PF-1 3000C|1 300 12025D|1");

  // Another quarter of the same assessment: same part B account; the accounts wait for the quarter's links.
  copy("copiaperiodolalur", 10, "T1", 10, "T2");
  // Within one assessment the account row is copied with a zero value and no linked entries ("1
  // 300 0D|0"), and part B reuses account 500, so only one part B account exists.
  EXPECT_EQ(contents(10, "2024-04-01", "8"), "150.25|multas|1 PF-1 3000C|1 300 0D|0");
  EXPECT_EQ(sql("SELECT COUNT(*) FROM APURACAO_LALUR_CONTAS_PARTEB").asInt(), 1);

  // The same quarter of another assessment: links too; the part B account is copied over once.
  copy("copiaperiodolalur", 10, "T1", 12, "T1");
  // If the copy added instead of replacing, the counts in contents() would read 2.
  copy("copiaperiodolalur", 10, "T1", 12, "T1");  // again: replaces, never doubles
  EXPECT_EQ(contents(12, "2024-01-01", "8"), origin);
  // Assessment 12 gets its own PF-1 account, exactly one despite two copies.
  EXPECT_EQ(sql("SELECT COUNT(*) FROM APURACAO_LALUR_CONTAS_PARTEB WHERE ID_APURACAO_CONTABIL = 12").asInt(), 1);
  // Four distinct end dates means the quarterly destination's four quarters were created before
  // copying.
  EXPECT_EQ(sql("SELECT COUNT(DISTINCT DATA_FINAL) FROM APURACAO_LALUR WHERE ID_APURACAO_CONTABIL = 12").asInt(), 4)
      << "the destination's periods are those of its form of assessment";

  // An annual destination without rows gets its year's rows first.
  copy("copiaperiodolalur", 10, "T1", 11, "A");
  // The 2025 annual period has other dates than the 2024 quarter, so, as within one assessment,
  // the account arrives with zero value and no links.
  EXPECT_EQ(contents(11, "2025-01-01", "8"), "150.25|multas|1 PF-1 3000C|1 300 0D|0");
  EXPECT_GT(sql("SELECT COUNT(*) FROM APURACAO_LALUR WHERE ID_APURACAO_CONTABIL = 11").asInt(), 100);
}

TEST_F(PeriodCopyTest, BadCallsAndACopyOntoItself) {
  // T5 is not one of the four quarter labels, and assessment 99 does not exist; both calls must
  // raise.
  EXPECT_THROW(copy("copiaperiodolalur", 10, "T5", 12, "T1"), db::DbError);
  EXPECT_THROW(copy("copiaperiodolalur", 10, "T1", 99, "T1"), db::DbError);
  // Copying a period onto itself must leave the line, its children and its link exactly as in the
  // fixture.
  copy("copiaperiodolalur", 10, "T1", 10, "T1");
  EXPECT_EQ(contents(10, "2024-01-01", "8"), "150.25|multas|1 PF-1 3000C|1 300 12025D|1");
}

TEST_F(PeriodCopyTest, AFailedCopyLeavesTheDestinationAsItWas) {
  copy("copiaperiodolalur", 10, "T1", 12, "T1");
  // The origin is changed so that a second copy that went through would be visible in the
  // destination.
  connection.execute("UPDATE APURACAO_LALUR SET VALOR = 1, HISTORICO = 'antes'" + line(10, "2024-01-01", "8"));
  // Every insert into the links table now fails, so the copy breaks after it has started writing
  // the destination.
  erp::testing::refuseWrite(connection, "APURACAO_LALUR_LANCAMENTOS", "INSERT", "1 = 1", "links refused");
  EXPECT_THROW(copy("copiaperiodolalur", 10, "T1", 12, "T1"), db::DbError);
  // The destination still shows the first copy, so the removal and inserts of the failed copy were
  // undone together.
  EXPECT_EQ(contents(12, "2024-01-01", "8"), "150.25|multas|1 PF-1 3000C|1 300 12025D|1");
}

TEST_F(PeriodCopyTest, L210CopiesItsValues) {
  connection.call("PKG_APURACAO_CONTABIL.INSERE_PERIODOS_L210", {10, 1, db::Date(2024, 1, 1)});
  connection.execute(
      "UPDATE APURACAO_L210 SET VALOR = 42.10 WHERE ID_APURACAO_CONTABIL = 10 AND DATA_INICIAL = '2024-01-01'"
      " AND ID_TIPO_LANCAMENTO_L210 = (SELECT ID_TIPO_LANCAMENTO_L210 FROM TIPO_LANCAMENTO_L210"
      " WHERE CODIGO_LANCAMENTO = '2')");
  copy("Copia_Periodos_L210", 10, "T1", 11, "A");
  EXPECT_EQ(sql("SELECT VALOR FROM APURACAO_L210 a JOIN TIPO_LANCAMENTO_L210 t"
                " ON t.ID_TIPO_LANCAMENTO_L210 = a.ID_TIPO_LANCAMENTO_L210"
                " WHERE a.ID_APURACAO_CONTABIL = 11 AND t.CODIGO_LANCAMENTO = '2'")
                .asDecimal()
                .format(2),
            "42.10");
}

}  // namespace
