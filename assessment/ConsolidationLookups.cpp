/*
 * Each look-up pairs a parameterized check of a typed code with the text of a search statement for
 * a dialog. The two head-company look-ups share the kNotABranch condition, and the account
 * look-ups both keep to active accounts of one company.
 */
#include "assessment/ConsolidationLookups.h"

#include "platform/db/Query.h"

namespace apuracao::assessment {
namespace {

// A company is excluded when a row with COLIGADA 0 names it as the branch of a different company.
// A row naming a company as its own branch does not count.
constexpr const char* kNotABranch =
    " NOT EXISTS (SELECT 1 FROM FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA"
    " AND F.CODIGO_EMPRESA <> F.CODIGO_EMPRESA_FILIAL AND F.COLIGADA = 0)";

}  // namespace

std::optional<HeadCompany> findHeadCompany(db::Connection& connection, std::int64_t code) {
  std::string sql = "SELECT E.RAZAO_SOCIAL, SUBSTR(FORMATA_CNPJ(E.CGC), 1, 20) FROM EMPRESA E"
                    " WHERE E.CODIGO_EMPRESA = :codigo AND";
  sql.append(kNotABranch);
  db::Query query(connection, sql);
  query.setParam("codigo", code);
  query.open();
  if (query.eof()) return std::nullopt;
  // Only the first row is read, and a null formatted CNPJ becomes an empty string.
  return HeadCompany{query.field(0).asText(), query.field(1).isNull() ? std::string() : query.field(1).asText()};
}

std::string headCompanySearch(std::optional<std::int64_t> excluded) {
  std::string sql =
      "SELECT E.CODIGO_EMPRESA AS \"Codigo Empresa\", E.CODIGO_EMPRESA || '-' || E.RAZAO_SOCIAL AS \"Empresa\","
      " E.RAZAO_SOCIAL AS \"Razão Social\" FROM EMPRESA E WHERE";
  sql.append(kNotABranch);
  // This function returns statement text rather than binding a parameter, so the excluded code is
  // written into the text as a number.
  if (excluded) sql.append(" AND E.CODIGO_EMPRESA <> ").append(std::to_string(*excluded));
  return sql;
}

std::optional<ChartAccount> findActiveAccount(db::Connection& connection, std::int64_t company, std::int64_t conta) {
  db::Query query(connection,
                  "SELECT CODIGO_CONTA_CONTABIL, DESCRICAO, POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) FROM CONTA_CONTABIL"
                  " WHERE CODIGO_EMPRESA = :empresa AND CONTA = :conta AND ATIVA = 1");
  query.setParam("empresa", company);
  query.setParam("conta", conta);
  query.open();
  if (query.eof()) return std::nullopt;
  // synthetic is true only when POSSUI_FILHOS returns 1, and false when it returns null or any
  // other value.
  return ChartAccount{query.field(0).asInt(), query.field(1).asText(),
                      !query.field(2).isNull() && query.field(2).asInt() == 1};
}

std::string activeAccountSearch(std::int64_t company) {
  std::string sql = "SELECT CONTA AS \"Conta\", DESCRICAO AS \"Descrição\", CLASSIFICACAO AS \"Classificação\""
                    " FROM CONTA_CONTABIL WHERE ATIVA = 1 AND CODIGO_EMPRESA = ";
  // As in the head-company search, the company code is written into the text as a number, and the
  // rows are ordered by classification.
  sql.append(std::to_string(company)).append(" ORDER BY CLASSIFICACAO");
  return sql;
}

}  // namespace apuracao::assessment
