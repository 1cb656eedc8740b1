// BuscaVersaoECD(date) and BuscaVersaoECF(date, special situation): the SPED
// layout version in force for a book whose period starts at the date, read
// from VERSAO_LEIAUTE_SPED. An ECF with a special situation (any code other
// than null or 0) reads the rows marked SITUACAO_ESPECIAL 'S'. Null when the
// date is null or no published version covers it.
#include "platform/db/Connection.h"
#include "platform/erp/server/NestedStatement.h"
#include "platform/erp/server/ServerFunctions.h"
#include "platform/erp/server/SqlFunction.h"

namespace apuracao::erp {
namespace {

db::Value layoutVersion(sqlite3* handle, const char* book, const db::Value& date, bool specialSituation) {
  if (date.isNull()) return {};
  NestedStatement statement(handle,
                            "SELECT VERSAO FROM VERSAO_LEIAUTE_SPED"
                            " WHERE ESCRITURACAO = ?1 AND SITUACAO_ESPECIAL = ?2 AND DATA_INICIO <= ?3"
                            "   AND (DATA_FIM IS NULL OR DATA_FIM >= ?3)"
                            " ORDER BY DATA_INICIO DESC LIMIT 1");
  statement.bind(1, book).bind(2, specialSituation ? "S" : "N").bind(3, date.asDate().iso());
  return statement.scalar();
}

}  // namespace

void registerLayoutVersions(db::Connection& connection) {
  sqlite3* handle = connection.handle();
  registerSqlFunction(handle, "BUSCAVERSAOECD", 1, [](sqlite3* h, std::span<const db::Value> a) {
    return layoutVersion(h, "ECD", a[0], false);
  });
  registerSqlFunction(handle, "BUSCAVERSAOECF", 2, [](sqlite3* h, std::span<const db::Value> a) {
    return layoutVersion(h, "ECF", a[0], !a[1].isNull() && a[1].asInt() != 0);
  });
}

}  // namespace apuracao::erp
