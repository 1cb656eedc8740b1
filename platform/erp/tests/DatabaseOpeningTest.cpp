// Opening refuses what is no ERP database of a known version without changing
// anything: the file keeps its bytes, mode and modification time, and no
// journal file is left beside it.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/erp/ErpDatabase.h"

namespace apuracao::erp {
namespace {

namespace fs = std::filesystem;

// What opening must not change: the folder's names and the file's content, mode and times.
struct Snapshot {
  // Every name in the file's folder, so a journal or -wal/-shm file left beside it shows up as a
  // new name.
  std::set<std::string> names;
  std::string bytes;
  mode_t mode = 0;
  // Nanoseconds, so a write within the same second still changes the value.
  std::int64_t mtimeNs = 0;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const fs::path& path) {
  Snapshot s;
  for (const auto& entry : fs::directory_iterator(path.parent_path())) s.names.insert(entry.path().filename());
  struct stat info {};
  // A path that cannot be stat'ed is compared by its folder's names only.
  if (::stat(path.c_str(), &info) != 0) return s;
  s.mode = info.st_mode;
  s.mtimeNs = std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
  // A directory keeps its mode and time but has no bytes to compare.
  if (fs::is_regular_file(path)) {
    std::ifstream in(path, std::ios::binary);
    s.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return s;
}

void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Another program's SQLite database, closed, in the given journal mode.
void foreignDatabase(const fs::path& path, const char* journalMode) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  // WAL mode is stored in the file itself, so it persists after the close, and opening must still
  // leave no -wal or -shm file behind.
  const std::string script = std::string("PRAGMA journal_mode = ") + journalMode +
                             "; CREATE TABLE NOTAS (TEXTO); INSERT INTO NOTAS VALUES ('minhas notas');";
  EXPECT_EQ(sqlite3_exec(raw, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
}

struct RefusedFile {
  const char* name;
  std::function<void(const fs::path&)> make;
  bool schemaError;     // SchemaVersionError, else DbError
  const char* message;  // part of the message, after the quoted file name
};

class DatabaseOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep concurrent runs and the two tests out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("erp-open-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(DatabaseOpening, RefusesWhatIsNoErpDatabaseOfAKnownVersionAndChangesNothing) {
  const std::vector<RefusedFile> cases = {
      {"empty", [](const fs::path& p) { write(p, ""); }, false, "is empty"},
      {"text", [](const fs::path& p) { write(p, "nome;valor\nx;1\n"); }, false, "is not a database file"},
      {"directory", [](const fs::path& p) { fs::create_directory(p); }, false, "is a directory"},
      {"truncated", [](const fs::path& p) { write(p, std::string("SQLite format 3\0", 16)); }, false,
       "is not a database file"},
      {"foreign", [](const fs::path& p) { foreignDatabase(p, "DELETE"); }, true, "it is not an ERP database"},
      {"foreign in WAL mode", [](const fs::path& p) { foreignDatabase(p, "WAL"); }, true,
       "it is not an ERP database"},
      {"newer ERP database",
       [](const fs::path& p) {
         createDatabaseFile(p.string());
         db::Connection raw = db::Connection::openExisting(p.string());
         // Raising the stored version past the one this build knows makes the file a newer ERP
         // database.
         raw.execute("UPDATE ERP_VERSAO_ESQUEMA SET VERSAO = 7");
       },
       true, "schema version 7, newer than version"},
  };
  for (const RefusedFile& refused : cases) {
    SCOPED_TRACE(refused.name);
    const fs::path file = dir_ / (std::string(refused.name) + ".db");
    refused.make(file);
    // An old time, so that any write would show in it.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(30));
    // Taken after the backdating, so any touch by openDatabase shows up in the comparison.
    const Snapshot before = snapshot(file);
    try {
      openDatabase(file.string());
      ADD_FAILURE() << "opened";
    } catch (const SchemaVersionError& error) {
      EXPECT_TRUE(refused.schemaError) << error.what();
      // A schema error must name the quoted file and contain the case's message anywhere; a plain
      // DbError must have the message right after the quoted name and a space.
      EXPECT_NE(std::string(error.what()).find("\"" + file.string() + "\""), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(refused.message), std::string::npos) << error.what();
    } catch (const db::DbError& error) {
      EXPECT_FALSE(refused.schemaError) << error.what();
      EXPECT_NE(std::string(error.what()).find("\"" + file.string() + "\" " + refused.message), std::string::npos)
          << error.what();
    }
    // Equal snapshots mean no byte, mode, time or neighbouring file changed.
    EXPECT_EQ(snapshot(file), before);
    // remove_all also clears the directory case.
    fs::remove_all(file);
  }
}

TEST_F(DatabaseOpening, AMissingFileIsNamedAndAnErpDatabaseOpensForWriting) {
  try {
    openDatabase((dir_ / "missing.db").string());
    ADD_FAILURE() << "opened";
  } catch (const db::DbError& error) {
    EXPECT_EQ(std::string(error.what()), "database file \"" + (dir_ / "missing.db").string() + "\" does not exist");
  }
  // Opening a missing path must not create it.
  EXPECT_TRUE(fs::is_empty(dir_));

  const std::string file = (dir_ / "erp.db").string();
  createDatabaseFile(file);
  {
    db::Connection db = openDatabase(file);
    db::Query mode(db, "PRAGMA journal_mode");
    // A fresh ERP database opens in WAL mode with foreign keys enforced.
    EXPECT_EQ(mode.scalar().asText(), "wal");
    db::Query keys(db, "PRAGMA foreign_keys");
    EXPECT_EQ(keys.scalar().asInt(), 1);
    // The inner scope closes the connection, so the reopen below shows the write was kept.
    db.execute("CREATE TABLE ESCRITA (X); INSERT INTO ESCRITA VALUES (9)");
  }
  db::Connection reopened = openDatabase(file);
  db::Query count(reopened, "SELECT COUNT(*) FROM ESCRITA WHERE X = 9");
  EXPECT_EQ(count.scalar().asInt(), 1);
}

}  // namespace
}  // namespace apuracao::erp
