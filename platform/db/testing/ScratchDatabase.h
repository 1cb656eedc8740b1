// Empty databases for the tests of platform/db, on the test run's engine:
// SQLite in memory by default; PostgreSQL when APURACAO_TEST_ENGINE=postgresql,
// on the server APURACAO_TEST_POSTGRESQL names (a libpq connection string).
// There a scratch database is a schema of its own on that server, created for
// the connection and dropped with everything in it when the connection closes;
// tables are written with the embedded engine's type names and typed through
// the connection's dialect (Dialect::schemaText).
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace apuracao::db::testing {

// The server the run works on, or nothing when it runs on SQLite. Asking for
// PostgreSQL without naming a server is an error, not a quiet SQLite run.
inline std::optional<std::string> testServer() {
  const char* engine = std::getenv("APURACAO_TEST_ENGINE");
  if (engine == nullptr || std::string(engine) != "postgresql") return std::nullopt;
  const char* server = std::getenv("APURACAO_TEST_POSTGRESQL");
  if (server == nullptr || *server == '\0')
    throw DbError("APURACAO_TEST_ENGINE=postgresql needs APURACAO_TEST_POSTGRESQL, the server's connection string");
  return std::string(server);
}

// A name no other scratch database of any process has: process id and a counter.
inline std::string scratchName() {
  static std::atomic<unsigned> made{0};
  return "apuracao_db_test_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
}

// A fresh, empty database on the run's engine.
inline Connection scratchDatabase() {
  const auto server = testServer();
  if (!server) return Connection::openMemory();
  const std::string schema = scratchName();
  Connection connection = Connection::connectPostgresql(*server);
  connection.execute("CREATE SCHEMA " + schema + "; SET search_path TO " + schema);
  connection.setCloseHook([server = *server, schema]() noexcept {
    try {
      Connection::connectPostgresql(server).execute("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
    } catch (const std::exception&) {
      // Left for the throwaway server to take away.
    }
  });
  return connection;
}

// Two sessions on one scratch database, as two users have: on PostgreSQL a second
// connection to the first one's schema; on SQLite a temporary file opened twice
// (a database in memory has one session only), removed when `first` closes.
// Close `second` first (as destroying this struct does).
struct ScratchSessions {
  Connection first;
  Connection second;
};

inline ScratchSessions scratchSessions() {
  if (testServer()) {
    Connection first = scratchDatabase();
    const std::string schema = Query(first, "SELECT current_schema()").scalar().asText();
    const std::string database = Query(first, "SELECT current_database()").scalar().asText();
    Connection second = Connection::connectPostgresql(*testServer() + " dbname=" + database);
    second.execute("SET search_path TO " + schema);
    return {std::move(first), std::move(second)};
  }
  const std::string file = (std::filesystem::temp_directory_path() / (scratchName() + ".db")).string();
  const auto remove = [file]() noexcept {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix, ignored);
  };
  remove();  // a file left by an earlier process of the same id
  Connection first = Connection::open(file);
  first.setCloseHook(remove);
  Connection second = Connection::open(file);
  return {std::move(first), std::move(second)};
}

}  // namespace apuracao::db::testing
