#include "data/ValueLookup.h"

#include <string>

#include "data/SqlIdentifier.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace apuracao::data {
namespace {

std::string identifier(std::string_view name) {
  if (auto plain = plainIdentifier(name)) return *plain;
  throw db::DbError("BuscaValor: \"" + std::string(name) + "\" is not a table or column name");
}

}  // namespace

db::Value BuscaValor(db::Connection& connection, std::string_view table, std::string_view column,
                     std::string_view keyColumn, const db::Value& key, std::string_view condition) {
  db::Query query(connection);
  query.sql.add("SELECT " + identifier(column) + " FROM " + identifier(table) + " WHERE " + identifier(keyColumn) +
                " = :1");
  if (condition.find_first_not_of(" \t\r\n") != std::string_view::npos)
    query.sql.add("AND (" + std::string(condition) + ")");
  // Bound with its own type: a date key matches the stored ISO text, which its
  // "dd/mm/yyyy" text would not.
  query.setParam("1", key);
  return query.scalar();
}

}  // namespace apuracao::data
