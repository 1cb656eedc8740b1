/*
 * Holds the window's SQL text: the permitted companies with their book type, one company's active
 * branches plus a head-office row, the affiliate test, and the branch search built from a company
 * code.
 */
#include "sped/ecd/window/EcdWindowStatements.h"

namespace apuracao::sped::ecd {

// Names read "(01) name": the code with at least two digits.
const char* const kCompanyListSql =
    "SELECT CODIGO_EMPRESA,"
    "       '(' || CASE WHEN CODIGO_EMPRESA BETWEEN 0 AND 9 THEN '0' ELSE '' END || CODIGO_EMPRESA || ') '"
    "           || RAZAO_SOCIAL AS EMPRESA,"
    "       FORMA_ESCRITURACAO_SPED"
    "  FROM EMPRESA"
    " WHERE PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"
    " ORDER BY CODIGO_EMPRESA";

// Lists the company's own active branches with COLIGADA = 0, or those naming it as their
// affiliated company with COLIGADA = 1, plus a code 0 '<Matriz>' row; ORDER BY 4 sorts by
// CODIGO_FILIAL.
const char* const kBranchesOfCompanySql =
    "SELECT F.ID_FILIAL + 1 AS ID_FILIAL, F.CODIGO_EMPRESA, F.CODIGO_EMPRESA_FILIAL, F.CODIGO_FILIAL,"
    "       '(' || CASE WHEN F.CODIGO_FILIAL BETWEEN 0 AND 9 THEN '0' ELSE '' END || F.CODIGO_FILIAL || ') '"
    "           || E.RAZAO_SOCIAL AS NOME"
    "  FROM FILIAL F JOIN EMPRESA E ON E.CODIGO_EMPRESA = F.CODIGO_EMPRESA_FILIAL"
    " WHERE F.ATIVO = 1"
    "   AND ((F.CODIGO_EMPRESA_FILIAL = :empresa AND F.COLIGADA = 1)"
    "     OR (F.CODIGO_EMPRESA = :empresa AND F.COLIGADA = 0))"
    " UNION ALL"
    " SELECT 1, :empresa, :empresa, 0, '<Matriz>'"
    " ORDER BY 4";

const char* const kAffiliateCheckSql =
    "SELECT 1 FROM FILIAL WHERE CODIGO_EMPRESA_FILIAL = :empresa AND COLIGADA = 1";

// Company 0 makes the condition true for every row, so the search then covers all companies'
// branches.
std::string branchSearchSql(std::int64_t company) {
  const std::string code = std::to_string(company);
  return "SELECT F.CODIGO_FILIAL AS \"Código\", E.RAZAO_SOCIAL AS \"Razão Social\""
         "  FROM FILIAL F JOIN EMPRESA E ON E.CODIGO_EMPRESA = F.CODIGO_EMPRESA_FILIAL"
         " WHERE F.ATIVO = 1 AND F.COLIGADA = 0 AND (F.CODIGO_EMPRESA = " +
         code + " OR " + code + " = 0)"
         " UNION ALL SELECT 0, '<Matriz>'";
}

}  // namespace apuracao::sped::ecd
