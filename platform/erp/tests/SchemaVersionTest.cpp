/*
 * Tests that an ERP database file is created at the current schema version, is never written over
 * an existing file, leaves nothing behind when its fill fails, is refused when its stored version
 * is newer or when it is no ERP database, and is upgraded when older. The fixture gives each test
 * its own empty folder, named by process id and test name, so a test can count and read the files
 * there. The upgrade tests at the end use `testing::emptyErpDatabase()` and call `upgradeSchema`
 * with their own steps.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/testing/ErpTestDatabase.h"

namespace apuracao::erp {
namespace {

class ErpDatabaseFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("erp-test-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The folder is cleared before it is created, so leftovers of an earlier run with the same pid
    // and test name cannot skew the file count.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

TEST_F(ErpDatabaseFile, CreatedFileOpensAtTheCurrentVersion) {
  createDatabaseFile(path("erp.db"));
  {
    db::Connection db = openDatabase(path("erp.db"));
    EXPECT_EQ(schemaVersion(db), kSchemaVersion);
  }
  // Nothing but the database itself is left behind.
  int files = 0;
  // Every entry is counted, so any working or journal file left next to `erp.db` makes the count
  // exceed 1.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(ErpDatabaseFile, NeverOverwritesAnExistingFile) {
  { std::ofstream(path("erp.db")) << "precious"; }
  // The temporary ofstream above is closed at the end of its statement, so "precious" is on disk
  // before the call that must throw without touching it.
  EXPECT_THROW(createDatabaseFile(path("erp.db")), db::DbError);
  std::ifstream kept(path("erp.db"));
  std::string content;
  // `>>` reads one whitespace-delimited word, which is enough for the single word written.
  kept >> content;
  EXPECT_EQ(content, "precious");
}

TEST_F(ErpDatabaseFile, AFailedFillLeavesNoFile) {
  // The second argument is a fill step that throws. The folder must then be empty: neither the
  // target nor any working file may survive.
  EXPECT_THROW(createDatabaseFile(path("erp.db"), [](db::Connection&) { throw db::DbError("disk full"); }),
               db::DbError);
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(ErpDatabaseFile, RefusesANewerSchemaAndLeavesTheFileAlone) {
  createDatabaseFile(path("erp.db"));
  {
    // `openExisting` skips `openDatabase`'s version check, so the stored version can be forced to
    // 99. The block closes this connection before the file is opened again.
    db::Connection raw = db::Connection::openExisting(path("erp.db"));
    raw.execute("UPDATE ERP_VERSAO_ESQUEMA SET VERSAO = 99");
  }
  try {
    openDatabase(path("erp.db"));
    // This line runs only if `openDatabase` returned normally.
    FAIL() << "a newer schema was accepted";
  } catch (const SchemaVersionError& error) {
    // The message must name both the found version and `kSchemaVersion`. The streamed `what()`
    // shows the actual text when the check fails.
    EXPECT_NE(std::string(error.what())
                  .find("schema version 99, newer than version " + std::to_string(kSchemaVersion)),
              std::string::npos)
        << error.what();
  }
  // The file is read again through a raw connection, because the refusal must leave the stored 99
  // as it was.
  db::Connection raw = db::Connection::openExisting(path("erp.db"));
  db::Query version(raw, "SELECT VERSAO FROM ERP_VERSAO_ESQUEMA");
  EXPECT_EQ(version.scalar().asInt(), 99);
}

// Version 2 added the index the ECD reads its entries in.
TEST_F(ErpDatabaseFile, AVersionOneFileOpensUpgraded) {
  createDatabaseFile(path("erp.db"));
  {
    db::Connection raw = db::Connection::openExisting(path("erp.db"));
    // Dropping the version-2 index and setting the version to 1 makes a version-one file. Opening
    // it must recreate the index.
    raw.execute("DROP INDEX IX_LANCAMENTO_EMPRESA_DOCUMENTO; UPDATE ERP_VERSAO_ESQUEMA SET VERSAO = 1");
  }
  db::Connection db = openDatabase(path("erp.db"));
  EXPECT_EQ(schemaVersion(db), kSchemaVersion);
  // `sqlite_master` lists SQLite's schema objects, so a count of 1 means the index exists again.
  db::Query index(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'IX_LANCAMENTO_EMPRESA_DOCUMENTO'");
  EXPECT_EQ(index.scalar().asInt(), 1);
}

TEST_F(ErpDatabaseFile, RefusesAFileThatIsNoErpDatabase) {
  { db::Connection other = db::Connection::open(path("other.db")); other.execute("CREATE TABLE T (X)"); }
  // A readable SQLite file without the version table gives `SchemaVersionError`. A file that does
  // not exist fails as a plain `DbError` instead.
  EXPECT_THROW(openDatabase(path("other.db")), SchemaVersionError);
  EXPECT_THROW(openDatabase(path("missing.db")), db::DbError);
}

TEST(ErpSchemaUpgrade, BringsAnOlderSchemaUpStepByStep) {
  db::Connection db = testing::emptyErpDatabase();
  db.execute("UPDATE ERP_VERSAO_ESQUEMA SET VERSAO = 1");
  // The steps are listed out of order. Going from version 1 to version 3 needs both of them, and
  // both tables must exist afterwards, so the steps are applied by their numbers, not by array
  // position.
  const SchemaUpgrade steps[] = {{2, "CREATE TABLE TERCEIRA (X INTEGER)"}, {1, "CREATE TABLE SEGUNDA (X INTEGER)"}};
  upgradeSchema(db, steps, 3);
  EXPECT_EQ(schemaVersion(db), 3);
  // One `tableCount` query is prepared once and run again with a different `name` parameter for
  // each table.
  db::Query tables(db, db.dialect().tableCount());
  for (const char* table : {"SEGUNDA", "TERCEIRA"}) {
    tables.setParam("name", table);
    EXPECT_EQ(tables.scalar().asInt(), 1) << table;
  }
}

TEST(ErpSchemaUpgrade, AMissingStepChangesNothing) {
  db::Connection db = testing::emptyErpDatabase();
  db.execute("UPDATE ERP_VERSAO_ESQUEMA SET VERSAO = 1");
  const SchemaUpgrade steps[] = {{1, "CREATE TABLE SEGUNDA (X INTEGER)"}};
  // Only step 1 is given for a target of 3, so the upgrade must throw. The version staying at 1
  // and `SEGUNDA` being absent show that step 1 left nothing behind.
  EXPECT_THROW(upgradeSchema(db, steps, 3), SchemaVersionError);
  EXPECT_EQ(schemaVersion(db), 1);
  db::Query tables(db, db.dialect().tableCount());
  tables.setParam("name", "SEGUNDA");
  EXPECT_EQ(tables.scalar().asInt(), 0);
}

}  // namespace
}  // namespace apuracao::erp
