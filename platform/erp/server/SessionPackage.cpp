// The session package of the ERP server: who the session is (USER), which
// company it works in (GET_EMPRESA / PKG_KORVA.SET_EMPRESA), what the user may
// not do (get_NO_INSERT, get_NO_UPDATE, get_NO_DELETE), which companies the
// user may see (PERMISSAO_EMPRESA), and the server's clock (SYSDATE).
//
// The host and the tests set the user and move the clock through procedures
// of the same package: PKG_KORVA.SET_USUARIO(user),
// PKG_KORVA.SET_DATA_HORA_SERVIDOR(date-time, or null for the machine's clock)
// and PKG_KORVA.SET_DESLOCAMENTO_RELOGIO(seconds added to the machine's clock).
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/erp/server/NestedStatement.h"
#include "platform/erp/server/ServerFunctions.h"
#include "platform/erp/server/ServerSession.h"
#include "platform/erp/server/SqlFunction.h"

namespace apuracao::erp {
namespace {

db::Value argument(std::span<const db::Value> arguments, std::size_t index) {
  return index < arguments.size() ? arguments[index] : db::Value();
}

// 1 when the session's user is restricted from the action, else 0 (no row or null: 0).
std::int64_t restriction(sqlite3* handle, const char* column) {
  NestedStatement statement(
      handle, std::string("SELECT ") + column + " FROM USUARIO_PERMISSAO WHERE UPPER(USUARIO) = UPPER(?1)");
  return statement.bind(1, session::user(handle)).scalar().asInt() == 1 ? 1 : 0;
}

std::int64_t companyPermission(sqlite3* handle, const db::Value& company) {
  if (company.isNull()) return 0;
  NestedStatement statement(handle,
                            "SELECT 1 FROM USUARIO_EMPRESA WHERE UPPER(USUARIO) = UPPER(?1) AND CODIGO_EMPRESA = ?2");
  return statement.bind(1, session::user(handle)).bind(2, company.asInt()).scalar().isNull() ? 0 : 1;
}

// A procedure that reads the session answers what the SQL function of the same name does.
db::Value sqlFunction(db::Connection& connection, const std::string& name) {
  return db::Query(connection, "SELECT " + name + "() FROM DUAL").scalar();
}

db::Value companyCode(const db::Value& value) {
  if (value.isNull()) return {};
  return value.asInt();
}

}  // namespace

void registerSessionSqlFunctions(db::Connection& connection) {
  sqlite3* handle = connection.handle();
  session::create(handle);

  registerSqlFunction(handle, "USER", 0, [](sqlite3* h, auto) -> db::Value { return session::user(h); });
  registerSqlFunction(handle, "SYSDATE", 0, [](sqlite3* h, auto) -> db::Value { return session::now(h); });
  registerSqlFunction(handle, "GET_EMPRESA", 0, [](sqlite3* h, auto) { return session::get(h, session::kCompany); });
  registerSqlFunction(handle, "PERMISSAO_EMPRESA", 1,
                      [](sqlite3* h, std::span<const db::Value> a) -> db::Value { return companyPermission(h, a[0]); });
  for (const char* column : {"NO_INSERT", "NO_UPDATE", "NO_DELETE"})
    registerSqlFunction(handle, (std::string("GET_") + column).c_str(), 0,
                        [column](sqlite3* h, auto) -> db::Value { return restriction(h, column); });
}

void registerSessionProcedures(db::Connection& connection) {
  for (const char* column : {"NO_INSERT", "NO_UPDATE", "NO_DELETE"})
    connection.registerProcedure(
        std::string("PKG_KORVA.GET_") + column,
        [column](db::Connection& c, auto) { return sqlFunction(c, std::string("GET_") + column); });

  connection.registerProcedure("PKG_KORVA.GET_EMPRESA",
                               [](db::Connection& c, auto) { return sqlFunction(c, "GET_EMPRESA"); });
  connection.registerProcedure("PKG_KORVA.SET_EMPRESA", [](db::Connection& c, std::span<const db::Value> a) {
    session::set(c, session::kCompany, companyCode(argument(a, 0)));
    return db::Value();
  });
  connection.registerProcedure("PKG_KORVA.SET_USUARIO", [](db::Connection& c, std::span<const db::Value> a) {
    std::string user = db::upperName(argument(a, 0).asText());
    user.erase(0, user.find_first_not_of(' '));
    user.erase(user.find_last_not_of(' ') + 1);
    if (user.empty()) throw db::DbError("PKG_KORVA.SET_USUARIO: the user name is empty");
    session::set(c, session::kUser, user);
    return db::Value();
  });
  connection.registerProcedure("PKG_KORVA.SET_DATA_HORA_SERVIDOR", [](db::Connection& c, std::span<const db::Value> a) {
    const db::Value when = argument(a, 0);
    session::set(c, session::kFixedClock, when.isNull() ? db::Value() : db::Value(when.asDateTime()));
    return db::Value();
  });
  connection.registerProcedure("PKG_KORVA.SET_DESLOCAMENTO_RELOGIO",
                               [](db::Connection& c, std::span<const db::Value> a) {
                                 session::set(c, session::kClockOffset, argument(a, 0).asInt());
                                 return db::Value();
                               });
  // The session's date and number formats are fixed in this database: ISO
  // dates in storage, conversions done by the client.
  connection.registerProcedure("SET_NLS_PARAMETERS", [](db::Connection&, auto) { return db::Value(); });
}

}  // namespace apuracao::erp
