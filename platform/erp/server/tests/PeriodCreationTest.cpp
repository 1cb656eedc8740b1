/*
 * Checks the procedures that create and remove the LALUR and LACS periods of an assessment, driven
 * by the kBooks table so that each test loops over both books. A BookCase names a book's
 * procedures, its table, the line catalogue and that catalogue's general table code, and the
 * helpers build SQL from those names. periods() summarises each period as start, end, row count
 * and distinct lines; generalLines() gives the expected count n, so "n n" means one row per line
 * in force. Cases cover annual and quarterly forms, repeat calls, line validity, rural activity,
 * partial periods, bad arguments and a caller's transaction.
 */
#include <string>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/erp/server/tests/ServerFixture.h"

using namespace apuracao;
using apuracao::erp::testing::ServerSideTest;

namespace {

// catalogue also forms the key column name ID_<catalogue> in the book table, and general is the
// TABELA value whose lines are counted as in force.
struct BookCase {
  const char* name;
  const char* create;
  const char* remove;
  const char* table;
  const char* catalogue;
  const char* general;
};

const BookCase kBooks[] = {
    {"LALUR", "PKG_APURACAO_CONTABIL.InserePeriodosLalur", "PKG_APURACAO_CONTABIL.apagaperiodoslalur", "APURACAO_LALUR",
     "TIPO_LANCAMENTO_LALUR", "M300A"},
    {"LACS", "KORVA_FIS.PKG_APURACAO_CONTABIL.InserePeriodosLacs", "PKG_APURACAO_CONTABIL.apagaperiodoslacs",
     "APURACAO_LACS", "TIPO_LANCAMENTO_LACS", "M350A"},
};

// Assessment 10: calendar 2024; 11: 2025 with rural activity; 12: from July 2024 (a company opened mid-year).
class PeriodCreationTest : public ServerSideTest {
 protected:
  void SetUp() override {
    ServerSideTest::SetUp();
    connection.execute(R"sql(
      INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Matriz');
      INSERT INTO APURACAO_CONTABIL (ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL) VALUES
        (10, 1, '2024-01-01', '2024-12-31'), (12, 1, '2024-07-01', '2024-12-31');
      INSERT INTO APURACAO_CONTABIL (ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL,
        ECF_IND_ATIV_RURAL) VALUES (11, 1, '2025-01-01', '2025-12-31', 'S');
    )sql");
  }

  // "start end rows distinct-lines" of each period of the assessment, in date order.
  std::vector<std::string> periods(const BookCase& book, int assessment) {
    // COUNT(*) equals COUNT(DISTINCT line) only when no line repeats within a period, which is how
    // "n n" proves each line appears once.
    db::Query query(connection, std::string("SELECT DATA_INICIAL, DATA_FINAL, COUNT(*), COUNT(DISTINCT ID_") +
                                    book.catalogue + ") FROM " + book.table +
                                    " WHERE ID_APURACAO_CONTABIL = " + std::to_string(assessment) +
                                    " GROUP BY DATA_INICIAL, DATA_FINAL ORDER BY DATA_INICIAL");
    std::vector<std::string> found;
    // Each group becomes e.g. "2024-01-01 2024-03-31 n n", in start-date order, so whole vectors
    // can be compared.
    for (query.open(); !query.eof(); query.next())
      found.push_back(query.field(0).asDate().iso() + " " + query.field(1).asDate().iso() + " " +
                      std::to_string(query.field(2).asInt()) + " " + std::to_string(query.field(3).asInt()));
    return found;
  }

  // Lines of the general activity table that began by the end of `year` (none of them has ended).
  std::string generalLines(const BookCase& book, int year) {
    // The year-end bound leaves out lines that begin later, such as 13.10, which starts in 2025 in
    // the test below.
    return std::to_string(sql(std::string("SELECT COUNT(*) FROM ") + book.catalogue + " WHERE TABELA = '" +
                              book.general + "' AND DATA_INICIO <= '" + std::to_string(year) + "-12-31'")
                              .asInt());
  }

  std::int64_t rowsWithCode(const BookCase& book, int assessment, const std::string& code) {
    // Joins the book to its catalogue through ID_<catalogue> to count one assessment's rows for a
    // given line code.
    return sql(std::string("SELECT COUNT(*) FROM ") + book.table + " a JOIN " + book.catalogue + " t ON t.ID_" +
               book.catalogue + " = a.ID_" + book.catalogue + " WHERE a.ID_APURACAO_CONTABIL = " +
               std::to_string(assessment) + " AND t.CODIGO_LANCAMENTO = '" + code + "'")
        .asInt();
  }
};

TEST_F(PeriodCreationTest, AnnualThenQuarterlyGiveEveryLineInForceOncePerPeriod) {
  for (const BookCase& book : kBooks) {
    SCOPED_TRACE(book.name);
    const std::string n = generalLines(book, 2024);
    const db::Value start(db::Date(2024, 1, 1));

    // Arguments are assessment, form (0 gives one annual period, 1 gives quarters, as the expected
    // results show) and start date.
    connection.call(book.create, {10, 0, start});
    EXPECT_EQ(periods(book, 10), (std::vector<std::string>{"2024-01-01 2024-12-31 " + n + " " + n}));
    EXPECT_EQ(sql(std::string("SELECT COUNT(*) FROM ") + book.table +
                  " WHERE VALOR = 0 AND HISTORICO IS NULL AND ID_APURACAO_CONTABIL = 10")
                  .asText(),
              n);
    // A repeat call must add no row: both counts stay n.
    connection.call(book.create, {10, 0, start});  // nothing new
    EXPECT_EQ(periods(book, 10), (std::vector<std::string>{"2024-01-01 2024-12-31 " + n + " " + n}));

    // The form of assessment changes: the rows go and the quarters come.
    connection.call(book.remove, {10, start});
    connection.call(book.create, {10, 1, start});
    connection.call(book.create, {10, 1, start});
    const std::vector<std::string> quarters{
        "2024-01-01 2024-03-31 " + n + " " + n, "2024-04-01 2024-06-30 " + n + " " + n,
        "2024-07-01 2024-09-30 " + n + " " + n, "2024-10-01 2024-12-31 " + n + " " + n};
    EXPECT_EQ(periods(book, 10), quarters);

    // An annual assessment that starts mid-year keeps its own dates; quarters follow the date given.
    connection.call(book.create, {12, 0, db::Value(db::Date(2024, 7, 1))});
    EXPECT_EQ(periods(book, 12), (std::vector<std::string>{"2024-07-01 2024-12-31 " + n + " " + n}));
    connection.call(book.remove, {12, db::Value(db::Date(2024, 7, 1))});
    connection.call(book.create, {12, 1, db::Value(db::Date(2024, 7, 1))});
    // The quarterly result is the same four 2024 calendar quarters as assessment 10's, including
    // those before July.
    EXPECT_EQ(periods(book, 12), quarters);
    EXPECT_EQ(periods(book, 10), quarters);  // untouched by the other assessment's calls
  }
}

TEST_F(PeriodCreationTest, LinesFollowTheirValidityAndTheCompanysActivity) {
  for (const BookCase& book : kBooks) {
    SCOPED_TRACE(book.name);
    connection.call(book.create, {10, 0, db::Value(db::Date(2024, 1, 1))});
    // A null date falls back to the assessment's own year, 2025.
    connection.call(book.create, {11, 1, db::Value()});  // no date: the quarters of the assessment's year
    // 13.10 is in force from 2025; 178 is the rural activity's profit line.
    EXPECT_EQ(rowsWithCode(book, 10, "13.10"), 0);
    EXPECT_EQ(rowsWithCode(book, 10, "178"), 0);
    // Four is one row per quarter.
    EXPECT_EQ(rowsWithCode(book, 11, "13.10"), 4);
    EXPECT_EQ(rowsWithCode(book, 11, "178"), 4);
    EXPECT_EQ(rowsWithCode(book, 11, "2"), 4);
  }
}

TEST_F(PeriodCreationTest, APeriodWithSomeRowsGetsOnlyItsMissingLines) {
  const BookCase& book = kBooks[0];
  connection.execute(
      "INSERT INTO APURACAO_LALUR (ID_APURACAO_LALUR, ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL,"
      " ID_TIPO_LANCAMENTO_LALUR, VALOR, HISTORICO) SELECT 900000, 10, '2024-01-01', '2024-12-31',"
      " ID_TIPO_LANCAMENTO_LALUR, 1234.56, 'typed before' FROM TIPO_LANCAMENTO_LALUR WHERE CODIGO_LANCAMENTO = '2'");
  connection.call(book.create, {10, 0, db::Value(db::Date(2024, 1, 1))});
  const std::string n = generalLines(book, 2024);
  EXPECT_EQ(periods(book, 10), (std::vector<std::string>{"2024-01-01 2024-12-31 " + n + " " + n}));
  EXPECT_EQ(sql("SELECT VALOR FROM APURACAO_LALUR WHERE ID_APURACAO_LALUR = 900000").asDecimal().toString(), "1234.56");
  EXPECT_EQ(sql("SELECT HISTORICO FROM APURACAO_LALUR WHERE ID_APURACAO_LALUR = 900000").asText(), "typed before");
}

TEST_F(PeriodCreationTest, BadCallsAndNothingToDo) {
  const db::Value start(db::Date(2024, 1, 1));
  for (const BookCase& book : kBooks) {
    SCOPED_TRACE(book.name);
    // Too few or too many arguments, an unknown form and a null form raise errors.
    EXPECT_THROW(connection.call(book.create, {10, 0}), db::DbError);
    EXPECT_THROW(connection.call(book.create, {10, 0, start, 1}), db::DbError);
    EXPECT_THROW(connection.call(book.create, {10, 2, start}), db::DbError);
    EXPECT_THROW(connection.call(book.create, {10, db::Value(), start}), db::DbError);
    // A null or unknown assessment is quietly skipped, leaving the table empty.
    connection.call(book.create, {db::Value(), 0, start});
    connection.call(book.create, {99, 1, start});  // no such assessment
    EXPECT_EQ(sql(std::string("SELECT COUNT(*) FROM ") + book.table).asInt(), 0);
  }
}

TEST_F(PeriodCreationTest, InsideACallersTransactionTheCallerDecides) {
  for (const BookCase& book : kBooks) {
    SCOPED_TRACE(book.name);
    {
      // The transaction is destroyed without a commit, so the table ends empty only if the
      // procedure leaves committing to its caller.
      db::Transaction transaction(connection);
      connection.call(book.create, {10, 1, db::Value(db::Date(2024, 1, 1))});
      EXPECT_EQ(periods(book, 10).size(), 4U);
    }  // rolled back
    EXPECT_EQ(sql(std::string("SELECT COUNT(*) FROM ") + book.table).asInt(), 0);
  }
}

}  // namespace
