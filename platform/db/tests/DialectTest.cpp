/*
 * Checks how each dialect rewrites statement and schema text for its engine, how a connection text
 * picks PostgreSQL, and that passwords are masked both in connection text and in connection
 * errors. The SQLite dialect is expected to return every statement and script unchanged and to
 * collect no parameters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/postgresql/PostgresqlBackend.h"

namespace apuracao::db {
namespace {

TEST(Dialect, PostgresqlNumbersNamedParametersAndLeavesLiteralsCommentsAndCastsAlone) {
  struct Case {
    const char* sql;
    const char* text;
    std::vector<std::string> parameters;
  };
  // Each distinct name gets one $n in order of first appearance and is listed in upper case.
  // Quoted text, comments and :: casts keep their colons. A bare USER() call becomes
  // USUARIO_SESSAO(), while the quoted alias, a longer name and a qualified call stay as written.
  const Case cases[] = {
      {"SELECT * FROM T WHERE A = :a AND B = :B AND C = :a", "SELECT * FROM T WHERE A = $1 AND B = $2 AND C = $1",
       {"A", "B"}},
      {"SELECT ':x', \":y\", X::TEXT FROM T -- :z\n WHERE D = :d /* :w */",
       "SELECT ':x', \":y\", X::TEXT FROM T -- :z\n WHERE D = $1 /* :w */", {"D"}},
      {"SELECT 'it''s :q', :1 FROM DUAL", "SELECT 'it''s :q', $1 FROM DUAL", {"1"}},
      {"SELECT USER() \"USER\", user ( ), MY_USER(), X.USER() FROM DUAL",
       "SELECT USUARIO_SESSAO() \"USER\", USUARIO_SESSAO ( ), MY_USER(), X.USER() FROM DUAL", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> parameters;
    EXPECT_EQ(postgresqlDialect().statementText(c.sql, parameters), c.text) << c.sql;
    EXPECT_EQ(parameters, c.parameters) << c.sql;
    std::vector<std::string> none;
    EXPECT_EQ(sqliteDialect().statementText(c.sql, none), c.sql);
    EXPECT_TRUE(none.empty());
  }
}

TEST(Dialect, SchemaTypesTakeTheEnginesNames) {
  const char* script =
      "CREATE TABLE T (ID INTEGER PRIMARY KEY, V NUMBER(15,2), N NUMBER, S VARCHAR2(30), B BLOB,"
      " W TIMESTAMP NOT NULL, Z TIMESTAMP(3), INTEGERS_SEEN INTEGER) WITHOUT ROWID;";
  // INTEGER becomes BIGINT only as a whole word, a bare TIMESTAMP gains (0), and WITHOUT ROWID is
  // dropped.
  EXPECT_EQ(postgresqlDialect().schemaText(script),
            "CREATE TABLE T (ID BIGINT PRIMARY KEY, V NUMERIC(15,2), N NUMERIC, S VARCHAR(30), B BYTEA,"
            " W TIMESTAMP(0) NOT NULL, Z TIMESTAMP(3), INTEGERS_SEEN BIGINT);");
  EXPECT_EQ(sqliteDialect().schemaText(script), script);
}

TEST(Dialect, WhatTheUserNamesPicksTheEngine) {
  for (const char* server : {"postgresql://ana@db/erp", "postgres://db/erp", "host=db dbname=erp",
                             "dbname=erp user=ana", "service=erp"})
    EXPECT_TRUE(isPostgresqlTarget(server)) << server;
  // Plain file paths stay SQLite, even one holding host= or one named postgresql, and so does
  // empty text.
  for (const char* file : {"erp.db", "/data/host=1/erp.db", "out/demo.db", "", "postgresql.db"})
    EXPECT_FALSE(isPostgresqlTarget(file)) << file;
}

// A refused connection names the database, never its password.
TEST(Dialect, ARefusedConnectionHidesThePassword) {
  EXPECT_EQ(withoutPassword("postgresql://ana:s3cret@db/erp"), "postgresql://ana:***@db/erp");
  EXPECT_EQ(withoutPassword("host=db password=s3cret dbname=erp"), "host=db password=*** dbname=erp");
  EXPECT_EQ(withoutPassword("host=db password='s 3cret' dbname=erp"), "host=db password=*** dbname=erp");
  // Spaces around = are dropped from the output, and the escaped quote is consumed along with the
  // quoted value.
  EXPECT_EQ(withoutPassword(R"(password = 'it\'s' host=db)"), "password=*** host=db");
  EXPECT_EQ(withoutPassword("postgresql://db/erp?user=ana&password=s3cret&sslmode=require"),
            "postgresql://db/erp?user=ana&password=***&sslmode=require");
  // Only a key named exactly password is masked.
  EXPECT_EQ(withoutPassword("host=db mypassword=kept"), "host=db mypassword=kept");
  try {
    // The socket folder does not exist and the timeout is one second, so the attempt fails
    // quickly; its error must keep the generic text and leave out the password.
    Connection::connect("host=/nonexistent-socket-folder password=s3cret dbname=erp connect_timeout=1");
    FAIL() << "connected";
  } catch (const DbError& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
    EXPECT_NE(message.find("cannot connect to database"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace apuracao::db
