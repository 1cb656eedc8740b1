// The one way to group work on a connection: a scope guard that ends only what it began.
//
// With no transaction open it begins one: a write transaction by default (the
// write lock is taken at once), or a read transaction (one consistent snapshot,
// no write lock). Inside a transaction, whoever began it, it opens a savepoint
// with a name unique on the connection, so guards nest to any depth and each
// undoes only its own work.
//
//   begun --commit()--> committed   COMMIT, or RELEASE of its savepoint
//   begun --destroyed-> rolled back ROLLBACK, or ROLLBACK TO and RELEASE of its savepoint
//   committed --destroyed-> nothing
//
// Invariant: a guard inside someone else's transaction touches only its own
// savepoint; committing it makes its work part of that transaction, which
// still decides. The destructor never throws: a connection that already broke
// or rolled back on its own is left as the engine left it.
#pragma once

#include <string>

namespace apuracao::db {

class Connection;

class Transaction {
 public:
  enum class Kind { Write, Read };

  explicit Transaction(Connection& connection, Kind kind = Kind::Write);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Throws DbError when the engine refuses; the guard then still rolls back when destroyed.
  void commit();
  // Whether this guard is a savepoint inside a transaction it did not begin.
  [[nodiscard]] bool nested() const { return !savepoint_.empty(); }

 private:
  Connection& connection_;
  std::string savepoint_;  // empty when this guard began the transaction
  bool committed_ = false;
};

}  // namespace apuracao::db
