#include "platform/erp/server/SqlFunction.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/db/SqliteValues.h"

namespace apuracao::erp {
namespace {

void invoke(sqlite3_context* context, int count, sqlite3_value** raw) {
  const auto& function = *static_cast<const SqlFunction*>(sqlite3_user_data(context));
  try {
    std::vector<db::Value> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) arguments.push_back(db::fromSqliteValue(raw[i]));
    db::setResult(context, function(sqlite3_context_db_handle(context), arguments));
  } catch (const db::DbError& e) {
    sqlite3_result_error(context, e.what(), -1);
    if (e.engineCode() != 0) sqlite3_result_error_code(context, e.engineCode());
  } catch (const std::exception& e) {
    sqlite3_result_error(context, e.what(), -1);
  }
}

void destroy(void* function) { delete static_cast<SqlFunction*>(function); }

}  // namespace

void registerSqlFunction(sqlite3* handle, const char* name, int argumentCount, SqlFunction function,
                         Purity purity) {
  auto owned = std::make_unique<SqlFunction>(std::move(function));
  // SQLite owns the callable from here on and destroys it when the function is
  // replaced or the connection closes, even when registration fails.
  const int flags = SQLITE_UTF8 | (purity == Purity::Pure ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
  const int rc = sqlite3_create_function_v2(handle, name, argumentCount, flags, owned.release(), invoke,
                                            nullptr, nullptr, destroy);
  if (rc != SQLITE_OK)
    throw db::DbError(std::string("cannot register SQL function ") + name + ": " + sqlite3_errmsg(handle), rc);
}

}  // namespace apuracao::erp
