// NEXTVAL('SQ_NAME'): the ERP's sequences are rows of SEQUENCIA, advanced by
// one UPDATE so that concurrent sessions never get the same number. A schema
// qualifier in the name ("KORVA_FIS.SQ_X") is dropped: the ERP's schemas
// share one namespace here.
#include <sqlite3.h>

#include <string>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/erp/server/NestedStatement.h"
#include "platform/erp/server/ServerFunctions.h"
#include "platform/erp/server/SqlFunction.h"

namespace apuracao::erp {
namespace {

std::string sequenceName(const db::Value& value) {
  std::string name = db::upperName(value.asText());
  const auto first = name.find_first_not_of(" \t");
  const auto last = name.find_last_not_of(" \t");
  name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(0, dot + 1);
  return name;
}

db::Value nextValue(sqlite3* handle, const db::Value& argument) {
  const std::string name = sequenceName(argument);
  NestedStatement statement(
      handle, "UPDATE SEQUENCIA SET ULTIMO_VALOR = ULTIMO_VALOR + INCREMENTO WHERE NOME = ?1 RETURNING ULTIMO_VALOR");
  statement.bind(1, name);
  if (!statement.step()) throw db::DbError("sequence " + name + " does not exist", SQLITE_ERROR);
  return statement.column(0).asInt();
}

}  // namespace

void registerSequences(db::Connection& connection) {
  registerSqlFunction(connection.handle(), "NEXTVAL", 1,
                      [](sqlite3* h, std::span<const db::Value> a) { return nextValue(h, a[0]); });
}

}  // namespace apuracao::erp
