/*
 * Wraps std::function callables as SQLite scalar functions and records each registered name and
 * argument count in the handle's TEMP table FUNCAO_SERVIDOR. invoke is the single C callback
 * behind every function. It converts the arguments to db::Value, calls the callable with the
 * handle, and turns the returned value or a thrown exception into the SQL result or error.
 * registerSqlFunction checks the table first, so a name and count already recorded are skipped.
 * hasSqlFunctions and removeSqlFunctions read the same table to report or undo what was
 * registered.
 */
#include "platform/erp/server/SqlFunction.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/db/SqliteValues.h"
#include "platform/erp/server/NestedStatement.h"

namespace apuracao::erp {
namespace {

void invoke(sqlite3_context* context, int count, sqlite3_value** raw) {
  // The callable arrives as the user data given at registration; SQLite keeps owning it.
  const auto& function = *static_cast<const SqlFunction*>(sqlite3_user_data(context));
  try {
    std::vector<db::Value> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) arguments.push_back(db::fromSqliteValue(raw[i]));
    // The handle is taken from the context, so any nested statement the callable runs uses the
    // same connection as the calling statement.
    db::setResult(context, function(sqlite3_context_db_handle(context), arguments));
  } catch (const db::DbError& e) {
    sqlite3_result_error(context, e.what(), -1);
    // Setting the code after the message keeps the text but replaces the generic SQLITE_ERROR; for
    // example, a DbError carrying SQLITE_BUSY surfaces as busy.
    if (e.engineCode() != 0) sqlite3_result_error_code(context, e.engineCode());
  } catch (const std::exception& e) {
    sqlite3_result_error(context, e.what(), -1);
  }
}

// The destructor handed to sqlite3_create_function_v2; SQLite calls it when the function is
// replaced or the connection closes.
void destroy(void* function) { delete static_cast<SqlFunction*>(function); }

void createRegistry(sqlite3* handle) {
  const int rc = sqlite3_exec(handle,
                              "CREATE TEMP TABLE IF NOT EXISTS FUNCAO_SERVIDOR ("
                              "  NOME VARCHAR2(60) NOT NULL, ARGUMENTOS INTEGER NOT NULL,"
                              "  PRIMARY KEY (NOME, ARGUMENTOS))",
                              nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw db::DbError(sqlite3_errmsg(handle), rc);
}

bool registered(sqlite3* handle, const char* name, int argumentCount) {
  NestedStatement statement(handle, "SELECT 1 FROM temp.FUNCAO_SERVIDOR WHERE NOME = ?1 AND ARGUMENTOS = ?2");
  return statement.bind(1, name).bind(2, argumentCount).step();
}

bool registryExists(sqlite3* handle) {
  NestedStatement statement(handle, "SELECT 1 FROM temp.sqlite_master WHERE name = 'FUNCAO_SERVIDOR'");
  return statement.step();
}

}  // namespace

void registerSqlFunction(sqlite3* handle, const char* name, int argumentCount, SqlFunction function,
                         Purity purity) {
  createRegistry(handle);
  // The same name with a different argument count is a separate row. A recorded pair returns here,
  // so the handle keeps its first callable and the new one is dropped.
  if (registered(handle, name, argumentCount)) return;
  auto owned = std::make_unique<SqlFunction>(std::move(function));
  // SQLite owns the callable from here on and destroys it when the function is
  // replaced or the connection closes, even when registration fails.
  const int flags = SQLITE_UTF8 | (purity == Purity::Pure ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
  const int rc = sqlite3_create_function_v2(handle, name, argumentCount, flags, owned.release(), invoke,
                                            nullptr, nullptr, destroy);
  if (rc != SQLITE_OK)
    throw db::DbError(std::string("cannot register SQL function ") + name + ": " + sqlite3_errmsg(handle), rc);
  // The row is written only after SQLite accepted the function, so a failed registration leaves no
  // row behind.
  NestedStatement(handle, "INSERT INTO temp.FUNCAO_SERVIDOR (NOME, ARGUMENTOS) VALUES (?1, ?2)")
      .bind(1, name)
      .bind(2, argumentCount)
      .step();
}

bool hasSqlFunctions(sqlite3* handle) {
  // Checked first because selecting from a missing TEMP table fails instead of returning no rows.
  if (!registryExists(handle)) return false;
  return NestedStatement(handle, "SELECT 1 FROM temp.FUNCAO_SERVIDOR").step();
}

void removeSqlFunctions(sqlite3* handle) noexcept {
  try {
    if (!registryExists(handle)) return;
    // The rows are collected before anything changes, so the table is not modified while its
    // SELECT is still stepping.
    std::vector<std::pair<std::string, int>> functions;
    NestedStatement list(handle, "SELECT NOME, ARGUMENTOS FROM temp.FUNCAO_SERVIDOR");
    while (list.step()) functions.emplace_back(list.column(0).asText(), static_cast<int>(list.column(1).asInt()));
    for (const auto& [name, argumentCount] : functions) {
      // Null callbacks delete the function. If SQLite refuses, for instance while a statement
      // still uses it, the row stays so a later call can retry.
      if (sqlite3_create_function_v2(handle, name.c_str(), argumentCount, SQLITE_UTF8, nullptr, nullptr, nullptr,
                                     nullptr, nullptr) != SQLITE_OK)
        continue;
      NestedStatement(handle, "DELETE FROM temp.FUNCAO_SERVIDOR WHERE NOME = ?1 AND ARGUMENTOS = ?2")
          .bind(1, name)
          .bind(2, argumentCount)
          .step();
    }
  } catch (...) {
    // Best effort: what could not be removed stays registered.
  }
}

}  // namespace apuracao::erp
