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
  if (readers > 0 && !session.inTransaction() && !session.isPostgresql() && !session.databaseFile().empty())
    shareSqlite(session, readers);
  if (session_) return;
  session_.emplace(session, Transaction::Kind::Read);
  if (!session_->nested()) takeSnapshot(session);
}

void SharedSnapshot::shareSqlite(Connection& session, std::size_t readers) {
  try {
    if (!inWalMode(session)) return;
    const std::string file = session.databaseFile();
    Connection lock = Connection::openExisting(file);
    if (sqlite3_busy_timeout(lock.handle(), kLockWaitMilliseconds) != SQLITE_OK) return;
    Transaction holdWriters(lock, Transaction::Kind::Write);
    session_.emplace(session, Transaction::Kind::Read);
    takeSnapshot(session);
    for (std::size_t i = 0; i < readers; ++i) {
      auto reader = std::make_unique<Reader>(Connection::openReadOnly(file));
      reader->transaction.emplace(reader->connection, Transaction::Kind::Read);
      takeSnapshot(reader->connection);
      readers_.push_back(std::move(reader));
    }
  } catch (const DbError&) {
    // A writer holds the lock, or a reader could not open: the read stays on the session.
    readers_.clear();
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
