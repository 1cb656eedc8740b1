#include "data/ValueList.h"

#include <string>

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace apuracao::data {

void LimpaListaValores(db::Connection& connection, std::int64_t key) {
  db::Query query(connection, "DELETE FROM CLAUSULA_IN WHERE CHAVE = :Chave");
  query.setParam("Chave", key);
  query.execute();
}

void InsereListaValores(db::Connection& connection, std::int64_t key, const db::Value& value) {
  std::string column;
  switch (value.type()) {
    case db::ValueType::Integer:
    case db::ValueType::Decimal: column = "NUMERO"; break;
    case db::ValueType::Date:
    case db::ValueType::DateTime: column = "DATA"; break;
    case db::ValueType::Text: column = "CARACTER"; break;
    default: throw db::DbError("Tipo de dado inválido!");
  }
  // The value is bound with its type rather than as text for the database to
  // convert: exact for decimals, and no dependence on the session's formats.
  db::Query query(connection, "INSERT INTO CLAUSULA_IN ( CHAVE , " + column + " ) VALUES ( :CHAVE , :DADOS )");
  query.setParam("CHAVE", key);
  // A date-time at midnight is stored as the plain date, so it compares equal to one.
  const auto* moment = value.get<db::DateTime>();
  query.setParam("DADOS", moment != nullptr && moment->isMidnight() ? db::Value(moment->date()) : value);
  query.execute();
}

}  // namespace apuracao::data
