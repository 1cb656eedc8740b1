/*
 * Reads and writes the values a session keeps in the temp table SESSAO_SERVIDOR. create must run
 * on a handle before get and set on that handle can find the table. user and now derive the login
 * and the clock from those values, while the Connection form of set writes through the connection
 * on either engine.
 */
#include "platform/erp/server/ServerSession.h"

#include <sqlite3.h>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/erp/server/NestedStatement.h"

namespace apuracao::erp::session {

void create(sqlite3* handle) {
  char* error = nullptr;
  // IF NOT EXISTS and INSERT OR IGNORE let repeated calls keep values already set and only add the
  // missing defaults.
  const int rc = sqlite3_exec(handle,
                              "CREATE TEMP TABLE IF NOT EXISTS SESSAO_SERVIDOR ("
                              "  NOME VARCHAR2(30) NOT NULL PRIMARY KEY, VALOR);"
                              "INSERT OR IGNORE INTO temp.SESSAO_SERVIDOR (NOME, VALOR) VALUES"
                              "  ('USUARIO', 'KORVA'), ('RELOGIO_DESLOCAMENTO', 0);",
                              nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    // Uses the engine's message when it wrote one, otherwise the standard text for the code; the
    // buffer is freed before throwing.
    std::string message = error != nullptr ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw db::DbError(message, rc);
  }
}

db::Value get(sqlite3* handle, std::string_view name) {
  NestedStatement statement(handle, "SELECT VALOR FROM temp.SESSAO_SERVIDOR WHERE NOME = ?1");
  return statement.bind(1, std::string(name)).scalar();
}

void set(sqlite3* handle, std::string_view name, const db::Value& value) {
  // INSERT OR REPLACE overwrites by the primary key NOME, so each name holds one value.
  NestedStatement statement(handle, "INSERT OR REPLACE INTO temp.SESSAO_SERVIDOR (NOME, VALOR) VALUES (?1, ?2)");
  statement.bind(1, std::string(name)).bind(2, value).step();
}

std::string user(sqlite3* handle) { return get(handle, kUser).asText(); }

db::DateTime now(sqlite3* handle) {
  const db::Value fixed = get(handle, kFixedClock);
  // A fixed clock takes precedence over the machine's clock and its offset.
  if (!fixed.isNull()) return fixed.asDateTime();
  return db::DateTime::now().addSeconds(get(handle, kClockOffset).asInt());
}

void set(db::Connection& connection, std::string_view name, const db::Value& value) {
  // The upsert form and the unqualified table name are used so that the statement runs on both
  // engines.
  db::Query query(connection,
                  "INSERT INTO SESSAO_SERVIDOR (NOME, VALOR) VALUES (:nome, :valor)"
                  " ON CONFLICT (NOME) DO UPDATE SET VALOR = excluded.VALOR");
  query.setParam("nome", std::string(name));
  // Date-times as ISO text, as the embedded engine keeps them.
  query.setParam("valor", value.type() == db::ValueType::DateTime ? db::Value(value.asDateTime().iso()) : value);
  query.execute();
}

}  // namespace apuracao::erp::session
