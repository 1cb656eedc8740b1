/*
 * Wraps one prepared SQLite statement on a borrowed handle. Preparing, binding and stepping turn
 * any failing result code into a db::DbError carrying the handle's latest message, and the
 * destructor finalizes the statement.
 */
#include "platform/erp/server/NestedStatement.h"

#include <sqlite3.h>

#include "platform/db/DbError.h"
#include "platform/db/SqliteValues.h"

namespace apuracao::erp {

NestedStatement::NestedStatement(sqlite3* handle, std::string_view sql) : handle_(handle) {
  const int rc = sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
  if (rc != SQLITE_OK) fail(rc);
}

// A failed prepare throws before the object exists, so there is nothing left to finalize.
NestedStatement::~NestedStatement() { sqlite3_finalize(statement_); }

void NestedStatement::fail(int code) const { throw db::DbError(sqlite3_errmsg(handle_), code); }

NestedStatement& NestedStatement::bind(int index, const db::Value& value) {
  const int rc = db::bindValue(statement_, index, value);
  if (rc != SQLITE_OK) fail(rc);
  return *this;
}

bool NestedStatement::step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(rc);
  return false;
}

db::Value NestedStatement::column(int index) const { return db::columnValue(statement_, index); }

db::Value NestedStatement::scalar() {
  // Steps only once; any further rows stay unread.
  if (!step()) return {};
  return column(0);
}

}  // namespace apuracao::erp
