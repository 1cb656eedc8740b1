#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace apuracao::db {

Transaction::Transaction(Connection& connection, Kind kind) : connection_(connection) {
  if (connection_.inTransaction())
    savepoint_ = connection_.openSavepoint();
  else
    connection_.begin(kind == Kind::Write);
}

Transaction::~Transaction() {
  if (committed_) return;
  try {
    if (nested())
      connection_.rollbackToSavepoint(savepoint_);
    else
      connection_.rollback();
  } catch (...) {
    // The engine may have rolled back already, or the connection broke: the failure
    // that brought us here is the one to report.
  }
}

void Transaction::commit() {
  if (committed_) throw DbError("the transaction was already committed");
  if (nested())
    connection_.releaseSavepoint(savepoint_);
  else
    connection_.commit();
  committed_ = true;
}

}  // namespace apuracao::db
