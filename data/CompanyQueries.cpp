/*
 * Looks up company facts with one query each, either by a given company code or through the
 * session's current company (GET_EMPRESA()). None of these functions keeps state between calls.
 */
#include "data/CompanyQueries.h"

#include "data/TextCase.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace apuracao::data {

std::string NomeEmpresa(db::Connection& connection, std::int64_t company) {
  // Codes of zero or below stand for all companies and are answered without a query.
  if (company <= 0) return "<Todas>";
  db::Query query(connection, "select RAZAO_SOCIAL NOME from EMPRESA WHERE Codigo_Empresa=:empresa");
  query.setParam("empresa", company);
  query.open();
  return query.eof() ? std::string() : upperText(query.field("NOME").asText());
}

std::optional<db::Blob> LogotipoEmpresa(db::Connection& connection) {
  try {
    db::Query query(connection);
    query.sql.add("SELECT LOGOTIPO FROM EMPRESA");
    query.sql.add(" WHERE CODIGO_EMPRESA = GET_EMPRESA()");
    const db::Value logo = query.scalar();
    // An empty blob is treated the same as a missing picture. Any exception from the query is
    // swallowed by the catch below.
    if (const auto* picture = logo.get<db::Blob>(); picture != nullptr && !picture->bytes.empty()) return *picture;
  } catch (...) {
    // No logo is shown; nothing to report.
  }
  return std::nullopt;
}

std::int64_t EmpresaDaFilial(db::Connection& connection, std::int64_t company) {
  // The branch row sorts first (ORDEM 1). For example, if code 7 is a branch of head company 3,
  // the result is 3 even when 7 also has its own EMPRESA row. When a branch is listed under
  // several heads, the lowest head code wins.
  db::Query query(connection,
                  "SELECT CODIGO_EMPRESA FROM ("
                  "  SELECT 1 ORDEM, CODIGO_EMPRESA FROM FILIAL WHERE CODIGO_EMPRESA_FILIAL = :empresa"
                  "  UNION ALL"
                  "  SELECT 2 ORDEM, CODIGO_EMPRESA FROM EMPRESA WHERE CODIGO_EMPRESA = :empresa) EMPRESAS"
                  " ORDER BY ORDEM, CODIGO_EMPRESA LIMIT 1");
  query.setParam("empresa", company);
  return query.scalar().asInt();
}

}  // namespace apuracao::data
