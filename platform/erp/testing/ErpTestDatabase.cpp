#include "platform/erp/testing/ErpTestDatabase.h"

#include <sqlite3.h>

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/demo/DemoCompany.h"
#include "platform/erp/server/ServerSide.h"

namespace apuracao::erp::testing {
namespace {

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

db::Connection buildTinyCompany() {
  db::Connection connection = createMemoryDatabase();
  db::Transaction transaction(connection);
  generateDemoCompany(connection, DemoOptions{.scale = 1, .seed = 7, .year = kTinyYear, .entries = 40});
  transaction.commit();
  return connection;
}

}  // namespace

// The templates are built on first use and only read afterwards.
db::Connection emptyErpDatabase() {
  static const db::Connection empty = createMemoryDatabase();
  return copyOf(empty);
}

db::Connection erpDatabaseWithTinyCompany() {
  static const db::Connection tiny = buildTinyCompany();
  return copyOf(tiny);
}

}  // namespace apuracao::erp::testing
