// One read snapshot of the database seen by several connections at once, so
// that the parts of one consistent read can run in parallel, each on its own
// connection.
//
// It begins the session's read transaction (a db::Transaction of kind Read),
// takes its snapshot at once (the database as it is when the object is made),
// and opens up to `readers` more connections to the same database, read-only,
// each in a read transaction that sees exactly what the session's sees:
//   SQLite, a database file in WAL mode: a helper connection holds the write
//     lock while the transactions take their snapshots, so no commit can fall
//     between them, and lets it go at once; nobody waits longer than that;
//   PostgreSQL: the session's repeatable-read transaction exports its
//     snapshot, and each reader, a new session as the same user with the same
//     search path, begins its own on it (SET TRANSACTION SNAPSHOT), read only.
// It opens no readers, and the whole read stays on the session, when that
// cannot be promised: a session already inside a transaction (its changes are
// its own), an in-memory database, a database in another journal mode, a
// writer that holds the lock just then, or a server that refuses a session.
//
// States: begun (session and readers in their transactions) --commit()-->
// committed (readers' transactions ended, the session's committed); destroyed
// uncommitted: every transaction rolled back. The readers take no write lock.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace apuracao::db {

class SharedSnapshot {
 public:
  SharedSnapshot(Connection& session, std::size_t readers);
  ~SharedSnapshot();
  SharedSnapshot(const SharedSnapshot&) = delete;
  SharedSnapshot& operator=(const SharedSnapshot&) = delete;

  void commit();

  // The connections that read the session's snapshot besides the session; none when it could not be shared.
  [[nodiscard]] std::vector<Connection*> readers() const;

 private:
  struct Reader {
    explicit Reader(Connection opened) : connection(std::move(opened)) {}
    Connection connection;
    std::optional<Transaction> transaction;
  };
  void shareSqlite(Connection& session, std::size_t readers);
  void sharePostgresql(Connection& session, std::size_t readers);

  std::optional<Transaction> session_;
  std::vector<std::unique_ptr<Reader>> readers_;
};

}  // namespace apuracao::db
