#include "platform/erp/testing/ErpTestDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/ScratchDatabase.h"
#include "platform/erp/EmbeddedFiles.h"
#include "platform/erp/SchemaScripts.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/demo/DemoCompany.h"
#include "platform/erp/server/ServerSide.h"

namespace apuracao::erp::testing {
namespace {

void fillTinyCompany(db::Connection& connection) {
  // One company's books, without tax books: the tests of the consolidated bookkeeping and of
  // the LALUR and LACS periods set up their own.
  generateDemoCompany(
      connection,
      DemoOptions{.scale = 1, .seed = 7, .year = kTinyYear, .entries = 40, .consolidation = false, .lalur = false});
}

// Copies the main database of `source` into a new in-memory connection.
db::Connection copyOf(const db::Connection& source) {
  db::Connection copy = db::Connection::openMemory();
  sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
  if (backup == nullptr) throw db::DbError(sqlite3_errmsg(copy.handle()));
  sqlite3_backup_step(backup, -1);
  const int rc = sqlite3_backup_finish(backup);
  copy.check(rc);
  installServerSide(copy);
  return copy;
}

void fillDemoCompany(db::Connection& connection) { generateDemoCompany(connection, DemoOptions{}); }

db::Connection buildTinyCompany() {
  db::Connection connection = createMemoryDatabase();
  db::Transaction transaction(connection);
  fillTinyCompany(connection);
  transaction.commit();
  return connection;
}

std::string onDatabase(const std::string& server, const std::string& name) {
  return server + " dbname=" + name;  // the last dbname given is the one libpq uses
}

// A short digest of the schema scripts: a template built from other scripts is never used.
std::string schemaDigest() {
  std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a
  const auto add = [&hash](std::string_view text) {
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  };
  for (const SchemaScript& script : schemaScriptsFor(db::postgresqlDialect())) add(script.text);
  add(postgresqlConnectionScript());
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The server's template databases and the databases copied from them. Templates
// are shared by every test process of the server: built once, under a lock and
// a working name, and left for the next process.
class PostgresqlDatabases {
 public:
  explicit PostgresqlDatabases(std::string server)
      : server_(std::move(server)), admin_(db::Connection::connectPostgresql(server_)), digest_(schemaDigest()) {}

  db::Connection copy(const std::string& templateName, const std::function<void(db::Connection&)>& fill) {
    const std::string name = create(ensureTemplate(templateName, fill));
    db::Connection connection = db::Connection::connectPostgresql(onDatabase(server_, name));
    installServerSide(connection);
    connection.call("PKG_KORVA.SET_USUARIO", {"KORVA"});  // the user the embedded engine starts with
    connection.setCloseHook([this, name] { drop(name); });
    return connection;
  }

  // A new database of this process, copied from `source` (the server's empty one by default).
  std::string create(const std::string& source = "template0") {
    const std::string name = "apuracao_test_" + std::to_string(::getpid()) + "_" + std::to_string(++copies_);
    admin_.execute("CREATE DATABASE " + name + " TEMPLATE " + source);
    return name;
  }

  void drop(const std::string& name) noexcept {
    try {
      admin_.execute("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    } catch (const db::DbError&) {
      // Left for the throwaway server to take away.
    }
  }

  [[nodiscard]] const std::string& server() const { return server_; }

 private:
  std::string ensureTemplate(const std::string& kind, const std::function<void(db::Connection&)>& fill) {
    const std::string name = "apuracao_template_" + kind + "_" + digest_;
    if (built_.contains(name)) return name;
    admin_.execute("SELECT pg_advisory_lock(7346)");
    try {
      db::Query exists(admin_, "SELECT COUNT(*) FROM pg_database WHERE datname = :name");
      exists.setParam("name", name);
      if (exists.scalar().asInt() == 0) {
        const std::string working = name + "_w" + std::to_string(::getpid());
        admin_.execute("DROP DATABASE IF EXISTS " + working);
        admin_.execute("CREATE DATABASE " + working);
        createDatabaseFile(onDatabase(server_, working), fill);
        admin_.execute("ALTER DATABASE " + working + " RENAME TO " + name);
      }
    } catch (...) {
      admin_.execute("SELECT pg_advisory_unlock(7346)");
      throw;
    }
    admin_.execute("SELECT pg_advisory_unlock(7346)");
    built_.insert(name);
    return name;
  }

  std::string server_;
  db::Connection admin_;
  std::string digest_;  // of the schema the templates are built from
  std::set<std::string> built_;
  std::uint64_t copies_ = 0;
};

PostgresqlDatabases* postgresqlDatabases() {
  const auto server = db::testing::testServer();
  if (!server) return nullptr;
  static PostgresqlDatabases databases(*server);
  return &databases;
}

}  // namespace

// The templates are built on first use and only read afterwards.
db::Connection emptyErpDatabase() {
  if (auto* server = postgresqlDatabases()) return server->copy("empty", {});
  static const db::Connection empty = createMemoryDatabase();
  return copyOf(empty);
}

db::Connection erpDatabaseWithTinyCompany() {
  if (auto* server = postgresqlDatabases()) return server->copy("tiny", fillTinyCompany);
  static const db::Connection tiny = buildTinyCompany();
  return copyOf(tiny);
}

DemoDatabase erpDatabaseWithDemoCompany() {
  // The default demo's head office and closed year (DemoSummary of DemoOptions{}).
  constexpr std::int64_t kCompany = 1;
  constexpr std::int64_t kClosed = 1;
  if (auto* server = postgresqlDatabases()) return {server->copy("demo", fillDemoCompany), kCompany, kClosed};
  static const db::Connection demo = [] {
    db::Connection connection = createMemoryDatabase();
    db::Transaction transaction(connection);
    const DemoSummary summary = generateDemoCompany(connection, DemoOptions{});
    if (summary.companyCode != kCompany || summary.closedAssessment != kClosed)
      throw db::DbError("the demo company is no longer company 1 with its closed year 1");
    transaction.commit();
    return connection;
  }();
  return {copyOf(demo), kCompany, kClosed};
}

bool onPostgresql() { return db::testing::testServer().has_value(); }

EmptyServerDatabase::EmptyServerDatabase() {
  auto* server = postgresqlDatabases();
  if (server == nullptr) throw db::DbError("the test run is not on PostgreSQL");
  name_ = server->create();
  target_ = onDatabase(server->server(), name_);
}

EmptyServerDatabase::~EmptyServerDatabase() { postgresqlDatabases()->drop(name_); }

db::Connection secondConnection(db::Connection& connection) {
  if (!connection.isPostgresql()) throw db::DbError("an in-memory database has no second connection");
  auto* server = postgresqlDatabases();
  db::Query name(connection, "SELECT current_database()");
  db::Connection second = db::Connection::connectPostgresql(onDatabase(server->server(), name.scalar().asText()));
  installServerSide(second);
  return second;
}

SharedSessions sharedSessions(db::Connection connection, const std::filesystem::path& folder) {
  if (connection.isPostgresql()) {
    db::Connection second = secondConnection(connection);
    return {std::move(connection), std::move(second)};
  }
  const std::string file = (folder / "shared.db").string();
  db::Query copy(connection, "VACUUM INTO :file");
  copy.setParam("file", file);
  copy.execute();
  connection.close();
  return {openDatabase(file), openDatabase(file)};
}

}  // namespace apuracao::erp::testing
