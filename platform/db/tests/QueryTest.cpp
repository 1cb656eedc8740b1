/*
 * Exercises Query and Connection against a scratch database, which may be SQLite or a PostgreSQL
 * server. The tests cover named parameters, a round trip for each value type, the typed column
 * readers, engine errors, SQL edited line by line, exact sums, transactions, registered procedures
 * and borrowed SQLite handles. Each test builds its own ITEM table through sampleDatabase. Where
 * the engines behave differently, a test branches on isPostgresql or skips when testServer is set.
 */
#include "platform/db/Query.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/ScratchDatabase.h"

using namespace apuracao::db;
using apuracao::db::testing::scratchDatabase;
using apuracao::db::testing::testServer;

namespace {

// QUANTIDADE: a number of no stated precision, as many of the ERP's columns are.
Connection sampleDatabase() {
  auto c = scratchDatabase();
  // The dialect gives the column types their engine's names, so one CREATE text serves both
  // engines.
  c.execute(c.dialect().schemaText(
      "CREATE TABLE ITEM(ID INTEGER PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE, "
      "ALTERADO TIMESTAMP, FOTO BLOB, QUANTIDADE NUMBER);"));
  return c;
}

// The exact aggregate: the one this library registers on SQLite; a server sums NUMERIC exactly itself.
std::string exactSum(const Connection& c) { return c.isPostgresql() ? "SUM" : "DSUM"; }

}  // namespace

TEST(Query, NamedParametersBindOnceAndIgnoreCase) {
  auto c = sampleDatabase();
  Query insert(c, "INSERT INTO ITEM(ID, NOME, VALOR, DATA) VALUES (:id, :nome, :valor, :data)");
  // The names are given with or without the colon and in any case, and each still binds its
  // placeholder; the quote in "O'Brien" travels as a bound value.
  insert.setParam("ID", 1);
  insert.setParam(":Nome", "O'Brien");
  insert.setParam("valor", Decimal::fromText("1234.56"));
  insert.setParam("data", Date(2024, 3, 31));
  EXPECT_EQ(insert.execute(), 1);

  // ":1" appears twice but needs one setParam, and ":NOME" is bound by "nome".
  Query q(c, "SELECT NOME, VALOR, DATA FROM ITEM WHERE ID = :1 AND (:1 = ID) AND NOME = :NOME");
  q.setParam("1", 1);
  q.setParam("nome", "O'Brien");
  q.open();
  ASSERT_FALSE(q.eof());
  EXPECT_EQ(q.field("nome").asText(), "O'Brien");
  EXPECT_EQ(q.field("VALOR"), Value(Decimal::fromText("1234.56")));
  EXPECT_EQ(q.field("DATA"), Value(Date(2024, 3, 31)));
  q.next();
  EXPECT_TRUE(q.eof());
}

TEST(Query, EachTypeComesBackAsItWasBound) {
  struct Case {
    const char* column;
    Value value;
  };
  // The cases are edge values: empty text, a negative cent, the largest NUMBER(15,2), bytes
  // including zero and backslash, an empty blob, an 18-digit whole number and a null.
  const Case cases[] = {
      {"NOME", "ção 'x' \"y\" ;\\"},
      {"NOME", ""},
      {"VALOR", Decimal::fromText("-0.01")},
      {"VALOR", Decimal::fromText("9999999999999.99")},
      {"DATA", Date(1900, 1, 1)},
      {"ALTERADO", DateTime(Date(2024, 2, 29), 23, 59, 59)},
      {"ALTERADO", DateTime(Date(2024, 1, 1))},
      {"FOTO", Blob{{0, 255, '\\', 0, 'x'}}},
      {"FOTO", Blob{}},
      {"QUANTIDADE", Decimal::fromText("-123456789012345678")},
      {"QUANTIDADE", Value()},
  };
  auto c = sampleDatabase();
  std::int64_t id = 0;
  for (const Case& each : cases) {
    SCOPED_TRACE(std::string(each.column) + " = " + each.value.asText());
    Query insert(c, std::string("INSERT INTO ITEM(ID, ") + each.column + ") VALUES (:id, :value)");
    // Each case gets a fresh id, so each read finds only its own row.
    insert.setParam("id", ++id);
    insert.setParam("value", each.value);
    insert.execute();
    Query read(c, std::string("SELECT ") + each.column + " FROM ITEM WHERE ID = :id");
    read.setParam("id", id);
    const Value back = read.scalar();
    // The type is checked as well as equality, so an equal value read back as another type still
    // fails.
    EXPECT_EQ(back.type(), each.value.type());
    EXPECT_EQ(back, each.value);
  }
}

// The readers of long streams give what field() gives, without building a Value.
TEST(Query, RowsReadWithoutValuesReadAsFieldsDo) {
  auto c = sampleDatabase();
  // Row 2 is all NULL, and row 3 holds empty text and a number too long for a double to keep
  // exactly.
  c.execute("INSERT INTO ITEM(ID, NOME, VALOR, QUANTIDADE) VALUES (1, 'Conta 1.1', 150.5, 3),"
            " (2, NULL, NULL, NULL), (3, '', -0.01, -123456789012345678)");
  Query q(c, "SELECT ID, NOME, VALOR, QUANTIDADE FROM ITEM ORDER BY ID");
  int rows = 0;
  for (q.open(); !q.eof(); q.next(), ++rows) {
    SCOPED_TRACE(q.field(0).asText());
    // Each typed reader must agree with field() on the same column, nulls included.
    EXPECT_EQ(q.integer(0), q.field(0).asInt());
    EXPECT_EQ(q.isNull(1), q.field(1).isNull());
    EXPECT_EQ(std::string(q.text(1)), q.field(1).asText());
    for (int column : {2, 3}) {
      EXPECT_EQ(q.isNull(column), q.field(column).isNull());
      EXPECT_EQ(q.decimal(column), q.field(column).asDecimal());
    }
  }
  EXPECT_EQ(rows, 3);
  // Reopening runs the query again from the first row, where QUANTIDADE is 3.
  q.open();
  EXPECT_EQ(q.integer(3), 3);
  // Only columns 0 to 3 are selected, so column 4 is refused.
  EXPECT_THROW(static_cast<void>(q.text(4)), DbError);
}

TEST(Query, MissingParameterAndBadSqlRaiseTheEngineMessage) {
  auto c = sampleDatabase();
  Query q(c, "SELECT * FROM ITEM WHERE ID = :id");
  // ":id" was never bound, so opening fails.
  EXPECT_THROW(q.open(), DbError);
  Query bad(c, "SELEC nothing");
  try {
    bad.open();
    FAIL();
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("syntax error"), std::string::npos);
  }
}

TEST(Query, ReusesAndRecompilesWhenLinesChange) {
  auto c = sampleDatabase();
  c.execute("INSERT INTO ITEM(ID, NOME) VALUES (1,'A'),(2,'B'),(3,'C')");
  Query q(c);
  // Lines are added to q.sql one at a time; the comment line only holds the place where the WHERE
  // goes.
  q.sql.add("SELECT NOME FROM ITEM");
  q.sql.add("/* Clausula WHERE */");
  q.sql.add("ORDER BY ID");
  EXPECT_EQ(q.scalar().asText(), "A");
  // The WHERE goes in at index 2, before ORDER BY, which moves to index 3; each change must
  // recompile the statement, or the old first row would come back.
  q.sql.insert(2, "WHERE ID > 1");
  EXPECT_EQ(q.scalar().asText(), "B");
  q.sql.set(3, "ORDER BY ID DESC");
  EXPECT_EQ(q.scalar().asText(), "C");
}

TEST(Query, ExactSumOverManyCents) {
  auto c = sampleDatabase();
  {
    Transaction transaction(c);
    Query insert(c, "INSERT INTO ITEM(ID, VALOR) VALUES (:id, :valor)");
    // The 5000 odd ids hold 0.10 and the 5000 even ids hold 0.07, so the total is 500 + 350 = 850.
    // A sum in floating point would drift from that, and the equality would fail.
    for (int i = 1; i <= 10000; ++i) {
      insert.setParam("id", i);
      insert.setParam("valor", Decimal::fromText(i % 2 ? "0.10" : "0.07"));
      insert.execute();
    }
    transaction.commit();
  }
  Query sum(c, "SELECT " + exactSum(c) + "(VALOR) FROM ITEM");
  EXPECT_EQ(sum.scalar().asDecimal(), Decimal::fromText("850"));
  Query none(c, "SELECT " + exactSum(c) + "(VALOR) FROM ITEM WHERE ID < 0");
  // A sum over no rows is null, not zero.
  EXPECT_TRUE(none.scalar().isNull());

  // Read back one by one in a snapshot, where a server hands the rows over in batches.
  Transaction snapshot(c, Transaction::Kind::Read);
  Query rows(c, "SELECT ID, VALOR FROM ITEM ORDER BY ID");
  std::int64_t count = 0;
  Decimal total;
  for (rows.open(); !rows.eof(); rows.next()) {
    // A missing or repeated id stops the count short of 10000.
    if (rows.field(0).asInt() != ++count) break;
    total += rows.field(1).asDecimal();
  }
  EXPECT_EQ(count, 10000);
  EXPECT_EQ(total, Decimal(850));
}

TEST(Query, AnAmountTooLargeForADecimalIsAnErrorNamingIt) {
  auto c = sampleDatabase();
  c.execute("INSERT INTO ITEM(ID, QUANTIDADE) VALUES (1, 1e308)");
  // SQLite keeps it as a double, a server as its 309 digits.
  const std::string named = c.isPostgresql() ? "1" + std::string(308, '0') : "1e+308";
  const auto expectNamed = [&named](const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
  };
  try {
    (void)Query(c, "SELECT QUANTIDADE FROM ITEM").scalar();
    ADD_FAILURE() << "read";
  } catch (const DecimalError& e) {
    expectNamed(e);
  }
  // DSUM fails inside SQLite (an engine error); the server's sum is refused when read.
  try {
    (void)Query(c, "SELECT " + exactSum(c) + "(QUANTIDADE) FROM ITEM").scalar();
    ADD_FAILURE() << "summed";
  } catch (const DbError& e) {
    EXPECT_FALSE(c.isPostgresql());
    expectNamed(e);
  } catch (const DecimalError& e) {
    EXPECT_TRUE(c.isPostgresql());
    expectNamed(e);
  }
}

TEST(Connection, TransactionsRollBackAndProceduresResolveQualifiedNames) {
  auto c = sampleDatabase();
  {
    // The guard is destroyed without a commit, so the insert is undone.
    Transaction transaction(c);
    EXPECT_TRUE(c.inTransaction());
    c.execute("INSERT INTO ITEM(ID) VALUES (9)");
  }
  EXPECT_FALSE(c.inTransaction());
  EXPECT_TRUE(Query(c, "SELECT ID FROM ITEM").scalar().isNull());

  c.registerProcedure("PKG_X.DOBRO", [](Connection&, std::span<const Value> args) {
    return Value(args[0].asInt() * 2);
  });
  // The call names a schema prefix and uses another case, yet it still finds PKG_X.DOBRO: 21 × 2 =
  // 42.
  EXPECT_EQ(c.call("SCHEMA.pkg_x.dobro", {21}).asInt(), 42);
  EXPECT_THROW(c.call("PKG_X.NADA"), DbError);
}

TEST(Connection, AttachedHandleOutlivesTheConnection) {
  auto owner = scratchDatabase();
  owner.execute("CREATE TABLE T(X INTEGER)");
  {
    // The borrowed connection does not own the handle, so destroying it leaves the owner's handle
    // open along with the row it wrote.
    auto borrowed = Connection::attach(owner.nativeHandle());
    EXPECT_FALSE(borrowed.ownsHandle());
    borrowed.execute("INSERT INTO T VALUES (1)");
  }
  EXPECT_EQ(Query(owner, "SELECT COUNT(*) FROM T").scalar().asInt(), 1);
}

TEST(Connection, BorrowingLeavesTheHostsExactSumInPlace) {
  if (testServer()) GTEST_SKIP() << "DSUM is a C++ function registered on an SQLite handle";
  auto owner = Connection::openMemory();  // registers DSUM as the host would
  {
    // The borrower finds the owner's DSUM already registered, and it sums 0.1 + 0.2 exactly.
    auto borrowed = Connection::attach(owner.handle());
    EXPECT_EQ(Query(borrowed, "SELECT DSUM(X) FROM (SELECT 0.1 X UNION ALL SELECT 0.2)").scalar().asDecimal(),
              Decimal::fromText("0.3"));
  }
  EXPECT_EQ(Query(owner, "SELECT DSUM(1)").scalar().asInt(), 1) << "the host's DSUM survives the borrower";

  sqlite3* bare = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &bare), SQLITE_OK);
  {
    // On a bare handle the borrower registers DSUM itself, and it is gone once the borrower is
    // destroyed.
    auto borrowed = Connection::attach(bare);
    EXPECT_EQ(Query(borrowed, "SELECT DSUM(2)").scalar().asInt(), 2);
  }
  EXPECT_NE(sqlite3_exec(bare, "SELECT DSUM(1)", nullptr, nullptr, nullptr), SQLITE_OK)
      << "what the borrower registered leaves with it";
  sqlite3_close(bare);
}
