/*
 * Tests the session package on an ERP connection. Company and user are set through package
 * procedures and read back by SQL functions. Also covered: per-user write restrictions and company
 * permission, a server clock that can be fixed or offset, named sequences, and installing or
 * removing the server-side functions. Most tests use the fixture's fresh database;
 * BelongsToTheConnection opens two sessions over one database in a temporary folder to show that
 * session state stays with each connection.
 */
#include <unistd.h>
#include <filesystem>

#include "platform/db/DbError.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/server/ServerSide.h"
#include "platform/erp/server/tests/ServerFixture.h"
#include "platform/erp/testing/ErpTestDatabase.h"

using namespace apuracao;
using apuracao::erp::testing::ServerSideTest;

TEST_F(ServerSideTest, CompanyAndUserAreSetThroughThePackageAndReadInSql) {
  // A fresh connection has no company set, so the function returns null.
  EXPECT_TRUE(sql("SELECT GET_EMPRESA() FROM DUAL").isNull());
  connection.call("KORVA.PKG_KORVA.SET_EMPRESA", {7});
  EXPECT_EQ(sql("SELECT GET_EMPRESA() FROM DUAL"), db::Value(7));
  // The package getter and the SQL function read the same session value.
  EXPECT_EQ(connection.call("KORVA.PKG_KORVA.GET_EMPRESA"), db::Value(7));

  EXPECT_EQ(sql("SELECT USER() FROM DUAL"), db::Value("KORVA"));
  // The name is trimmed and upper-cased: " maria " is read back as "MARIA", replacing the default
  // user.
  connection.call("PKG_KORVA.SET_USUARIO", {" maria "});
  EXPECT_EQ(sql("SELECT USER() FROM DUAL"), db::Value("MARIA"));
}

TEST_F(ServerSideTest, InstallingAgainKeepsTheSessionAndItsValueLists) {
  connection.call("PKG_KORVA.SET_EMPRESA", {3});
  connection.execute("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)");
  // Reinstalling on a live connection must keep the company already set and the rows in the value
  // list.
  erp::installServerSide(connection);
  EXPECT_EQ(sql("SELECT GET_EMPRESA() FROM DUAL"), db::Value(3));
  EXPECT_EQ(sql("SELECT COUNT(*) FROM CLAUSULA_IN WHERE CHAVE = 1"), db::Value(1));
}

TEST(ServerSession, BelongsToTheConnection) {
  // The process id keeps parallel test runs from sharing a folder.
  const auto folder = std::filesystem::temp_directory_path() / ("server_session_test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    // The block closes both sessions before the folder is removed below.
    auto [first, second] = erp::testing::sharedSessions(erp::testing::emptyErpDatabase(), folder);
    first.call("PKG_KORVA.SET_EMPRESA", {1});
    second.call("PKG_KORVA.SET_EMPRESA", {2});
    first.execute("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (3, 1)");
    EXPECT_EQ(db::Query(first, "SELECT GET_EMPRESA() FROM DUAL").scalar(), db::Value(1));
    EXPECT_EQ(db::Query(second, "SELECT GET_EMPRESA() FROM DUAL").scalar(), db::Value(2));
    // Value-list rows written by the first session are not seen by the second.
    EXPECT_EQ(db::Query(second, "SELECT COUNT(*) FROM CLAUSULA_IN").scalar(), db::Value(0));
    // Only the server engine keeps session parameters in a table, so this check runs there alone.
    if (first.isPostgresql()) {
      // A server's hosts hand their parameters over at the same time: each session keeps its own.
      first.execute("INSERT INTO KORVA_SESSION (NAME, C_VALUE) VALUES ('*BDE*LANGUAGE', '3')");
      EXPECT_EQ(db::Query(second, "SELECT COUNT(*) FROM KORVA_SESSION").scalar(), db::Value(0));
      second.execute("DELETE FROM KORVA_SESSION");
      EXPECT_EQ(db::Query(first, "SELECT COUNT(*) FROM KORVA_SESSION").scalar(), db::Value(1));
    }
  }
  std::filesystem::remove_all(folder);
}

TEST_F(ServerSideTest, RestrictionsComeFromTheUsersRowAndNullIsZero) {
  connection.execute(
      "INSERT INTO USUARIO_PERMISSAO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('ANA', 1, NULL, 0)");
  connection.call("PKG_KORVA.SET_USUARIO", {"ana"});
  EXPECT_EQ(connection.call("KORVA.PKG_KORVA.get_NO_INSERT"), db::Value(1));
  EXPECT_EQ(connection.call("KORVA.PKG_KORVA.get_NO_UPDATE"), db::Value(0));
  EXPECT_EQ(connection.call("KORVA.PKG_KORVA.get_NO_DELETE"), db::Value(0));
  EXPECT_EQ(sql("SELECT CAST(GET_NO_INSERT() AS VARCHAR(1)) || CAST(GET_NO_UPDATE() AS VARCHAR(1))"
                " || CAST(GET_NO_DELETE() AS VARCHAR(1)) FROM DUAL"), db::Value("100"));

  connection.call("PKG_KORVA.SET_USUARIO", {"BRUNO"});  // no row: no restriction
  EXPECT_EQ(sql("SELECT GET_NO_INSERT() + GET_NO_UPDATE() + GET_NO_DELETE() FROM DUAL"), db::Value(0));
}

TEST_F(ServerSideTest, CompanyPermissionFollowsTheSessionUser) {
  // The default session user is allowed only company 1 until the user changes to ANA.
  connection.execute("INSERT INTO USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', 1), ('ANA', 2)");
  EXPECT_EQ(sql("SELECT PERMISSAO_EMPRESA(1)"), db::Value(1));
  EXPECT_EQ(sql("SELECT PERMISSAO_EMPRESA(2)"), db::Value(0));
  connection.call("PKG_KORVA.SET_USUARIO", {"ana"});
  EXPECT_EQ(sql("SELECT PERMISSAO_EMPRESA(1)"), db::Value(0));
  EXPECT_EQ(sql("SELECT PERMISSAO_EMPRESA(2)"), db::Value(1));
}

TEST_F(ServerSideTest, ServerClockCanBeFixedOrMoved) {
  // A fixed time on the leap day must come back unchanged from SYSDATE.
  connection.call("PKG_KORVA.SET_DATA_HORA_SERVIDOR", {db::DateTime(db::Date(2024, 2, 29), 23, 59, 58)});
  EXPECT_EQ(sql("SELECT SYSDATE() FROM DUAL").asDateTime(), db::DateTime(db::Date(2024, 2, 29), 23, 59, 58));

  // Null clears the fixed time; the offset is in seconds, so the server time must fall between the
  // before and after readings plus three hours.
  connection.call("PKG_KORVA.SET_DATA_HORA_SERVIDOR", {nullptr});
  connection.call("PKG_KORVA.SET_DESLOCAMENTO_RELOGIO", {3 * 3600});
  const auto before = db::DateTime::now();
  const auto server = sql("SELECT SYSDATE() FROM DUAL").asDateTime();
  const auto after = db::DateTime::now();
  EXPECT_GE(server.totalSeconds(), before.totalSeconds() + 3 * 3600);
  EXPECT_LE(server.totalSeconds(), after.totalSeconds() + 3 * 3600);
}

TEST_F(ServerSideTest, SequencesAdvanceAndAnUnknownOneIsNamed) {
  // Last value 41 makes the next 42; the schema prefix, lower case and spaces are ignored, so the
  // second call gives 43.
  connection.execute("UPDATE SEQUENCIA SET ULTIMO_VALOR = 41 WHERE NOME = 'SQ_APURACAO_CONTABIL'");
  EXPECT_EQ(sql("SELECT NEXTVAL('KORVA_FIS.SQ_APURACAO_CONTABIL') FROM DUAL"), db::Value(42));
  EXPECT_EQ(sql("SELECT NEXTVAL(' sq_apuracao_contabil ') FROM DUAL"), db::Value(43));
  try {
    sql("SELECT NEXTVAL('SQ_NAO_HA') FROM DUAL");
    FAIL() << "an unknown sequence must fail";
  } catch (const db::DbError& e) {
    // The error text must contain the unknown sequence's name.
    EXPECT_NE(std::string(e.what()).find("SQ_NAO_HA"), std::string::npos) << e.what();
  }
}

// A plug-in that borrows the host's handle leaves the host's functions in
// place, and one that installed them itself can take them all back.
TEST_F(ServerSideTest, ABorrowerKeepsTheHostsFunctionsAndCanTakeItsOwnBack) {
  if (connection.isPostgresql()) GTEST_SKIP() << "SQL functions in C++ and borrowed handles are the embedded engine's";
  // The borrowed connection wraps the same handle, so the functions the host installed are already
  // visible and installing again keeps them working.
  auto borrowed = db::Connection::attach(connection.handle());
  EXPECT_TRUE(erp::hasServerSide(borrowed));
  erp::installServerSide(borrowed);
  EXPECT_EQ(db::Query(borrowed, "SELECT NIVEL('1.01')").scalar(), db::Value(2));

  // Counts non-built-in functions; a plain in-memory connection gives the baseline, and the ERP
  // connection must add more than twenty.
  const std::string added = "SELECT COUNT(*) FROM pragma_function_list WHERE builtin = 0";
  auto plain = db::Connection::openMemory();
  const db::Value baseline = db::Query(plain, added).scalar();
  EXPECT_GT(sql(added).asInt(), baseline.asInt() + 20);
  // Removal through the borrower acts on the shared handle, so the host drops back to the baseline
  // and NIVEL fails until it installs again.
  erp::removeServerSide(borrowed);
  EXPECT_FALSE(erp::hasServerSide(connection));
  EXPECT_EQ(sql(added), baseline);
  EXPECT_THROW(sql("SELECT NIVEL('1.01')"), db::DbError);

  erp::installServerSide(connection);
  EXPECT_EQ(sql("SELECT NIVEL('1.01')"), db::Value(2));
}
