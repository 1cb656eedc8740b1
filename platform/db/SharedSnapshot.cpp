#include "platform/db/SharedSnapshot.h"

#include <sqlite3.h>

#include <string>

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace apuracao::db {
namespace {

// How long the helper waits for a writer that holds the lock: a moment, then
// the read runs on the session alone rather than keeping the user waiting.
constexpr int kLockWaitMilliseconds = 100;

// A read transaction takes its snapshot at its first read (on SQLite, of the
// database file), not when it begins: the snapshot is taken here.
void takeSnapshot(Connection& connection) {
  Query(connection, connection.isPostgresql() ? "SELECT 1" : "SELECT COUNT(*) FROM sqlite_master").scalar();
}

bool inWalMode(Connection& connection) {
  return Query(connection, "PRAGMA journal_mode").scalar().asText() == "wal";
}

}  // namespace

SharedSnapshot::SharedSnapshot(Connection& session, std::size_t readers) {
  if (readers > 0 && !session.inTransaction()) {
    if (session.isPostgresql())
      sharePostgresql(session, readers);
    else if (!session.databaseFile().empty())
      shareSqlite(session, readers);
  }
  if (session_) return;
  session_.emplace(session, Transaction::Kind::Read);
  if (!session_->nested()) takeSnapshot(session);
}

void SharedSnapshot::shareSqlite(Connection& session, std::size_t readers) {
  try {
    if (!inWalMode(session)) return;
    Connection lock = Connection::openExisting(session.databaseFile());
    if (sqlite3_busy_timeout(lock.handle(), kLockWaitMilliseconds) != SQLITE_OK) return;
    Transaction holdWriters(lock, Transaction::Kind::Write);
    session_.emplace(session, Transaction::Kind::Read);
    takeSnapshot(session);
    for (std::size_t i = 0; i < readers; ++i) {
      auto reader = std::make_unique<Reader>(session.openReader());
      reader->transaction.emplace(reader->connection, Transaction::Kind::Read);
      takeSnapshot(reader->connection);
      readers_.push_back(std::move(reader));
    }
  } catch (const DbError&) {
    // A writer holds the lock, or a reader could not open: the read stays on the session.
    readers_.clear();
  }
}

void SharedSnapshot::sharePostgresql(Connection& session, std::size_t readers) {
  session_.emplace(session, Transaction::Kind::Read);
  try {
    // Exporting takes the transaction's snapshot; it stays valid while the session's transaction lasts.
    const std::string snapshot = Query(session, "SELECT pg_export_snapshot()").scalar().asText();
    if (snapshot.empty() || snapshot.find_first_not_of("0123456789ABCDEFabcdef-") != std::string::npos)
      throw DbError("unexpected snapshot name \"" + snapshot + "\"");
    const Value searchPath = Query(session, "SELECT current_setting('search_path')").scalar();
    for (std::size_t i = 0; i < readers; ++i) {
      auto reader = std::make_unique<Reader>(session.openReader());
      Query path(reader->connection, "SELECT set_config('search_path', :path, false)");
      path.setParam("path", searchPath);
      path.scalar();
      reader->transaction.emplace(reader->connection, Transaction::Kind::Read);
      reader->connection.execute("SET TRANSACTION SNAPSHOT '" + snapshot + "'; SET TRANSACTION READ ONLY");
      readers_.push_back(std::move(reader));
    }
  } catch (const DbError&) {
    // The server refused a connection or the snapshot: the read stays on the
    // session, in a transaction of its own (a failed statement ends a server's).
    readers_.clear();
    session_.reset();
    session_.emplace(session, Transaction::Kind::Read);
    takeSnapshot(session);
  }
}

SharedSnapshot::~SharedSnapshot() = default;

void SharedSnapshot::commit() {
  for (auto& reader : readers_) reader->transaction.reset();
  session_->commit();
}

std::vector<Connection*> SharedSnapshot::readers() const {
  std::vector<Connection*> connections;
  for (const auto& reader : readers_) connections.push_back(&reader->connection);
  return connections;
}

}  // namespace apuracao::db
