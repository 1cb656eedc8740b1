#include "platform/db/Query.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

using namespace apuracao::db;

namespace {

Connection sampleDatabase() {
  auto c = Connection::openMemory();
  c.execute(
      "CREATE TABLE ITEM(ID INTEGER PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE, "
      "ALTERADO TIMESTAMP, FOTO BLOB);");
  return c;
}

}  // namespace

TEST(Query, NamedParametersBindOnceAndIgnoreCase) {
  auto c = sampleDatabase();
  Query insert(c, "INSERT INTO ITEM(ID, NOME, VALOR, DATA) VALUES (:id, :nome, :valor, :data)");
  insert.setParam("ID", 1);
  insert.setParam(":Nome", "O'Brien");
  insert.setParam("valor", Decimal::fromText("1234.56"));
  insert.setParam("data", Date(2024, 3, 31));
  EXPECT_EQ(insert.execute(), 1);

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

TEST(Query, MissingParameterAndBadSqlRaiseTheEngineMessage) {
  auto c = sampleDatabase();
  Query q(c, "SELECT * FROM ITEM WHERE ID = :id");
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
  q.sql.add("SELECT NOME FROM ITEM");
  q.sql.add("/* Clausula WHERE */");
  q.sql.add("ORDER BY ID");
  EXPECT_EQ(q.scalar().asText(), "A");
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
    for (int i = 1; i <= 10000; ++i) {
      insert.setParam("id", i);
      insert.setParam("valor", Decimal::fromText(i % 2 ? "0.10" : "0.07"));
      insert.execute();
    }
    transaction.commit();
  }
  Query sum(c, "SELECT DSUM(VALOR), SUM(VALOR) FROM ITEM");
  sum.open();
  EXPECT_EQ(sum.field(0).asDecimal(), Decimal::fromText("850"));
  Query none(c, "SELECT DSUM(VALOR) FROM ITEM WHERE ID < 0");
  EXPECT_TRUE(none.scalar().isNull());
}

TEST(Query, AnAmountTooLargeForADecimalIsAnErrorNamingIt) {
  auto c = sampleDatabase();
  c.execute("INSERT INTO ITEM(ID, VALOR) VALUES (1, 1e308)");
  const auto expectNamed = [](const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("1e+308"), std::string::npos) << e.what();
  };
  try {
    (void)Query(c, "SELECT VALOR FROM ITEM").scalar();
    ADD_FAILURE() << "read";
  } catch (const DecimalError& e) {
    expectNamed(e);
  }
  try {
    (void)Query(c, "SELECT DSUM(VALOR) FROM ITEM").scalar();
    ADD_FAILURE() << "summed";
  } catch (const DbError& e) {
    expectNamed(e);
  }
}

TEST(Connection, TransactionsRollBackAndProceduresResolveQualifiedNames) {
  auto c = sampleDatabase();
  {
    Transaction transaction(c);
    EXPECT_TRUE(c.inTransaction());
    c.execute("INSERT INTO ITEM(ID) VALUES (9)");
  }
  EXPECT_FALSE(c.inTransaction());
  EXPECT_TRUE(Query(c, "SELECT ID FROM ITEM").scalar().isNull());

  c.registerProcedure("PKG_X.DOBRO", [](Connection&, std::span<const Value> args) {
    return Value(args[0].asInt() * 2);
  });
  EXPECT_EQ(c.call("SCHEMA.pkg_x.dobro", {21}).asInt(), 42);
  EXPECT_THROW(c.call("PKG_X.NADA"), DbError);
}

TEST(Connection, AttachedHandleOutlivesTheConnection) {
  auto owner = Connection::openMemory();
  owner.execute("CREATE TABLE T(X)");
  {
    auto borrowed = Connection::attach(owner.handle());
    borrowed.execute("INSERT INTO T VALUES (1)");
  }
  EXPECT_EQ(Query(owner, "SELECT COUNT(*) FROM T").scalar().asInt(), 1);
}

TEST(Connection, BorrowingLeavesTheHostsExactSumInPlace) {
  auto owner = Connection::openMemory();  // registers DSUM as the host would
  {
    auto borrowed = Connection::attach(owner.handle());
    EXPECT_EQ(Query(borrowed, "SELECT DSUM(X) FROM (SELECT 0.1 X UNION ALL SELECT 0.2)").scalar().asDecimal(),
              Decimal::fromText("0.3"));
  }
  EXPECT_EQ(Query(owner, "SELECT DSUM(1)").scalar().asInt(), 1) << "the host's DSUM survives the borrower";

  sqlite3* bare = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &bare), SQLITE_OK);
  {
    auto borrowed = Connection::attach(bare);
    EXPECT_EQ(Query(borrowed, "SELECT DSUM(2)").scalar().asInt(), 2);
  }
  EXPECT_NE(sqlite3_exec(bare, "SELECT DSUM(1)", nullptr, nullptr, nullptr), SQLITE_OK)
      << "what the borrower registered leaves with it";
  sqlite3_close(bare);
}
