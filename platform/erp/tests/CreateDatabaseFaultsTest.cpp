// createDatabaseFile with each of its statements failing in turn: no file and
// no working file are left, until the run that fails nothing creates a sound
// database.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/testing/StatementCountdown.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/testing/ErpTestDatabase.h"

namespace apuracao::erp {
namespace {

namespace fs = std::filesystem;

TEST(CreateDatabaseFaults, EveryFailingStatementLeavesNothingBehind) {
  const fs::path dir = fs::temp_directory_path() / ("erp-create-faults-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = (dir / "erp.db").string();
  const auto fill = [](db::Connection& c) {
    c.execute("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, TIPO_PESSOA, CGC, UF)"
              " VALUES (1, 'Alfa', 'J', '11222333000181', 'SP')");
    db::Query branch(c, "INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL, "
                        "COLIGADA) VALUES (1, 1, 1, 1, 0)");
    branch.execute();
  };
  const int statements = db::testing::sweepStatementFaults(
      [&](db::testing::StatementCountdown& countdown) {
        createDatabaseFile(file, fill, [&](db::Connection& c) { c.setStatementHook(countdown.hook()); });
      },
      [&](const db::testing::StatementCountdown&) { ASSERT_TRUE(fs::is_empty(dir)); }, db::testing::Steps::RepeatsOnce);
  EXPECT_GT(statements, 10);

  db::Connection created = openDatabase(file);
  EXPECT_TRUE(db::testing::isHealthy(created));
  db::Query branches(created, "SELECT COUNT(*) FROM FILIAL");
  EXPECT_EQ(branches.scalar().asInt(), 1);
  created.close();
  fs::remove_all(dir);
}

// The same on a server: everything is one transaction, so a failure at any
// statement leaves the database as empty as it was, and it can be filled again.
TEST(CreateDatabaseFaults, OnAServerEveryFailingStatementLeavesTheDatabaseEmpty) {
  if (!testing::onPostgresql()) GTEST_SKIP() << "the server path of creating a database";
  const testing::EmptyServerDatabase server;
  const auto fill = [](db::Connection& c) {
    c.execute("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, TIPO_PESSOA, CGC, UF)"
              " VALUES (1, 'Alfa', 'J', '11222333000181', 'SP')");
  };
  const auto tables = [&server] {
    db::Connection look = db::Connection::connectPostgresql(server.target());
    return db::Query(look, "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema()")
        .scalar()
        .asInt();
  };
  db::testing::sweepStatementFaults(
      [&](db::testing::StatementCountdown& countdown) {
        createDatabaseFile(server.target(), fill, [&](db::Connection& c) { c.setStatementHook(countdown.hook()); });
      },
      [&](const db::testing::StatementCountdown&) { ASSERT_EQ(tables(), 0); }, db::testing::Steps::RepeatsOnce);

  db::Connection created = openDatabase(server.target());
  EXPECT_EQ(schemaVersion(created), kSchemaVersion);
  EXPECT_EQ(db::Query(created, "SELECT COUNT(*) FROM EMPRESA").scalar().asInt(), 1);
  created.close();
  // A database that holds tables is refused and left as it is.
  EXPECT_THROW(createDatabaseFile(server.target(), fill), db::DbError);
  EXPECT_GT(tables(), 0);
}

}  // namespace
}  // namespace apuracao::erp
