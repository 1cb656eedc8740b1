/*
 * Builds the company-box query and resolves a session company to its head company with one ranked
 * query.
 */
#include "assessment/CompanyChoice.h"

#include "platform/db/Query.h"

namespace apuracao::assessment {

db::SqlLines companyListQuery() {
  db::SqlLines sql;
  // Codes 0 to 9 get a leading zero, so company 5 shows as "(05) name". A null formatted document
  // or registration becomes empty text on its side of " / ".
  sql.assign({
      "SELECT E.CODIGO_EMPRESA,",
      "       '(' || CASE WHEN E.CODIGO_EMPRESA BETWEEN 0 AND 9 THEN '0' ELSE '' END || E.CODIGO_EMPRESA",
      "         || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL,",
      "       COALESCE(CASE WHEN E.TIPO_PESSOA = 'J' THEN FORMATA_CNPJ(E.CGC) ELSE FORMATA_CPF(E.CGC) END, '')",
      "         || ' / ' || COALESCE(FORMATA_RG_INSCRICAO(TRIM(E.INSCRICAO_ESTADUAL), E.TIPO_PESSOA, E.UF), '') CGC",
      "FROM EMPRESA E",
      "WHERE PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1",
      "  AND NOT EXISTS (SELECT 1 FROM FILIAL F",
      "                  WHERE F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA",
      "                    AND F.CODIGO_EMPRESA <> E.CODIGO_EMPRESA",
      "                    AND F.COLIGADA = 0)",
      "ORDER BY RAZAO_SOCIAL",
  });
  return sql;
}

std::optional<std::int64_t> headCompanyOf(db::Connection& connection, std::int64_t company) {
  db::Query query(connection);
  // ORDEM 1 ranks a non-affiliated branch row above the company's own row, so LIMIT 1 returns the
  // company that row names when one exists, and the company itself otherwise. Among several branch
  // rows, the ordering does not fix which one is returned.
  query.sql.assign({
      "SELECT CODIGO_EMPRESA FROM (",
      "  SELECT CODIGO_EMPRESA, 1 ORDEM FROM FILIAL WHERE CODIGO_EMPRESA_FILIAL = :empresa AND COLIGADA = 0",
      "  UNION ALL",
      "  SELECT CODIGO_EMPRESA, 2 ORDEM FROM EMPRESA WHERE CODIGO_EMPRESA = :empresa) EMPRESAS",
      "ORDER BY ORDEM",
      "LIMIT 1",
  });
  query.setParam("empresa", company);
  const db::Value head = query.scalar();
  // A null result is taken to mean that neither the branch row nor the company row exists.
  if (head.isNull()) return std::nullopt;
  return head.asInt();
}

}  // namespace apuracao::assessment
