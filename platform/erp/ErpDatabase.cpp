#include "platform/erp/ErpDatabase.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <system_error>

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/postgresql/PostgresqlBackend.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/erp/SchemaScripts.h"
#include "platform/erp/WorkingFiles.h"
#include "platform/erp/reference/ReferenceData.h"
#include "platform/erp/server/ServerSide.h"

namespace apuracao::erp {
namespace {

// Steps from each earlier schema version to the next.
constexpr std::array<SchemaUpgrade, 1> kUpgrades{{
    // 2: the index the ECD's entry records are read in (40_entries.sql).
    {1, "CREATE INDEX IX_LANCAMENTO_EMPRESA_DOCUMENTO ON LANCAMENTO_CONTABIL (CODIGO_EMPRESA, DATA, DOCUMENTO)"},
}};

void recordVersion(db::Connection& connection, int version) {
  db::Query stamp(connection,
                  "INSERT INTO ERP_VERSAO_ESQUEMA (ID, VERSAO, DATA_ATUALIZACAO) VALUES (1, :versao, :agora)"
                  " ON CONFLICT (ID) DO UPDATE SET VERSAO = excluded.VERSAO, DATA_ATUALIZACAO = excluded.DATA_ATUALIZACAO");
  stamp.setParam("versao", version);
  stamp.setParam("agora", db::DateTime::now());
  stamp.execute();
}

bool hasTable(db::Connection& connection, std::string_view name) {
  db::Query query(connection, connection.dialect().tableCount());
  query.setParam("name", std::string(name));
  return query.scalar().asInt() > 0;
}

void removeQuietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// Refuses a version this program cannot work with; `current` 0 is no ERP database.
void checkVersion(int current, int target) {
  if (current == 0) throw SchemaVersionError("the database has no ERP schema version; it is not an ERP database");
  if (current > target)
    throw SchemaVersionError("the database has schema version " + std::to_string(current) +
                             ", newer than version " + std::to_string(target) +
                             " that this program knows; use a newer program");
}

// Refuses a database that is no ERP database, or a newer one.
void checkIsKnownErpDatabase(db::Connection& connection) {
  int version = 0;
  try {
    version = schemaVersion(connection);
  } catch (const db::DbError& error) {
    throw SchemaVersionError(std::string("it is not an ERP database: ") + error.what());
  }
  checkVersion(version, kSchemaVersion);
}

// Looks at the file through a read-only connection: nothing is written to a file
// that turns out to be no ERP database, or a newer one.
void identify(const std::string& path) {
  db::Connection reader = db::Connection::openReadOnly(path);
  checkIsKnownErpDatabase(reader);
}

// A PostgreSQL database: the server keeps it consistent, so it is looked at
// through the one connection that then works on it.
db::Connection openServerDatabase(const std::string& target) {
  db::Connection connection = db::Connection::connectPostgresql(target);
  try {
    checkIsKnownErpDatabase(connection);
    installServerSide(connection);
    upgradeSchema(connection, kUpgrades, kSchemaVersion);
    return connection;
  } catch (const SchemaVersionError& error) {
    throw SchemaVersionError("\"" + db::withoutPassword(target) + "\": " + error.what());
  }
}

// A new ERP database in an existing, empty PostgreSQL database: schema, reference
// data and `fill` in one transaction, so a failure leaves the database empty.
void createServerDatabase(const std::string& target, const std::function<void(db::Connection&)>& fill,
                          const std::function<void(db::Connection&)>& prepare) {
  db::Connection connection = db::Connection::connectPostgresql(target);
  db::Query tables(connection,
                   "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema()");
  if (tables.scalar().asInt() > 0)
    throw db::DbError("\"" + db::withoutPassword(target) + "\" already holds tables; it is left as it is");
  if (prepare) prepare(connection);
  db::Transaction transaction(connection);
  installServerSide(connection);
  initializeSchema(connection);
  if (fill) fill(connection);
  // The server plans by its statistics: without them, a database just filled
  // is read as if its tables were empty (nested loops over every entry).
  // Taken in the same transaction, so that a failure still leaves it empty.
  connection.execute("ANALYZE");
  transaction.commit();
}

}  // namespace

void initializeSchema(db::Connection& connection) {
  db::Transaction transaction(connection);
  for (const SchemaScript& script : schemaScriptsFor(connection.dialect())) {
    try {
      connection.execute(script.text);
    } catch (const db::DbError& error) {
      throw db::DbError(std::string(script.name) + ": " + error.what(), error.engineCode());
    }
  }
  loadReferenceData(connection);
  recordVersion(connection, kSchemaVersion);
  transaction.commit();
}

int schemaVersion(db::Connection& connection) {
  if (!hasTable(connection, "ERP_VERSAO_ESQUEMA")) return 0;
  db::Query query(connection, "SELECT VERSAO FROM ERP_VERSAO_ESQUEMA WHERE ID = 1");
  const db::Value version = query.scalar();
  return version.isNull() ? 0 : static_cast<int>(version.asInt());
}

void upgradeSchema(db::Connection& connection, std::span<const SchemaUpgrade> steps, int target) {
  const int current = schemaVersion(connection);
  checkVersion(current, target);
  if (current == target) return;
  db::Transaction transaction(connection);
  for (int version = current; version < target; ++version) {
    const SchemaUpgrade* step = nullptr;
    for (const SchemaUpgrade& candidate : steps)
      if (candidate.from == version) step = &candidate;
    if (step == nullptr)
      throw SchemaVersionError("no upgrade from schema version " + std::to_string(version) + " to " +
                               std::to_string(version + 1));
    connection.execute(step->script);
  }
  recordVersion(connection, target);
  transaction.commit();
}

db::Connection createMemoryDatabase() {
  db::Connection connection = db::Connection::openMemory();
  installServerSide(connection);
  initializeSchema(connection);
  return connection;
}

db::Connection openDatabase(const std::string& path) {
  if (db::isPostgresqlTarget(path)) return openServerDatabase(path);
  try {
    identify(path);
    db::Connection connection = db::Connection::openExisting(path);
    installServerSide(connection);
    upgradeSchema(connection, kUpgrades, kSchemaVersion);
    return connection;
  } catch (const SchemaVersionError& error) {
    throw SchemaVersionError("\"" + path + "\": " + error.what());
  }
}

std::string workingFileFor(const std::string& path) { return path + ".building-" + std::to_string(::getpid()); }

void createDatabaseFile(const std::string& path, const std::function<void(db::Connection&)>& fill,
                        const std::function<void(db::Connection&)>& prepare) {
  if (db::isPostgresqlTarget(path)) return createServerDatabase(path, fill, prepare);
  const std::filesystem::path target(path);
  if (std::filesystem::exists(target)) throw db::DbError("\"" + path + "\" already exists; it is left as it is");
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  if (!std::filesystem::is_directory(folder))
    throw db::DbError("cannot create \"" + path + "\": the folder \"" + folder.string() + "\" does not exist");
  const std::filesystem::path working = workingFileFor(path);
  removeStaleWorkingFiles(target);
  const WorkingFileLock lock(working);
  try {
    {
      db::Connection connection = db::Connection::open(working.string());
      if (prepare) prepare(connection);
      // The working file is thrown away on any failure, so the load needs neither a
      // durable nor an on-disk journal; a large cache keeps the balance index in memory.
      connection.execute("PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF; PRAGMA cache_size = -262144;");
      installServerSide(connection);
      initializeSchema(connection);
      if (fill) {
        db::Transaction transaction(connection);
        fill(connection);
        transaction.commit();
      }
      connection.execute("PRAGMA optimize; PRAGMA synchronous = FULL; PRAGMA journal_mode = WAL;");
    }
    // A hard link never replaces an existing name, unlike a rename: a file that
    // appeared at the target meanwhile stays untouched.
    std::error_code linkError;
    std::filesystem::create_hard_link(working, target, linkError);
    if (linkError)
      throw db::DbError("cannot create \"" + path + "\": " +
                        (linkError == std::errc::file_exists ? std::string("the file already exists")
                                                             : linkError.message()));
    removeQuietly(working);
  } catch (...) {
    removeQuietly(working);
    removeQuietly(working.string() + "-wal");
    removeQuietly(working.string() + "-shm");
    removeQuietly(working.string() + "-journal");
    throw;
  }
}

}  // namespace apuracao::erp
