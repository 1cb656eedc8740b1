/*
 * Lists the branch codes shown for a company. It first tests whether the company is registered as
 * an affiliate, then reads the active branches plus the head office, in code order.
 */
#include "sped/ecd/BranchMemo.h"

#include "platform/db/Query.h"

namespace apuracao::sped::ecd {

std::vector<std::string> companyBranchLines(db::Connection& connection, std::int64_t company) {
  db::Query affiliate(connection,
                      "SELECT COUNT(*) FROM FILIAL WHERE CODIGO_EMPRESA_FILIAL = :empresa AND COLIGADA = 1");
  affiliate.setParam("empresa", company);
  // The test counts affiliate rows (COLIGADA = 1) naming the company, whether or not those rows
  // are active.
  const bool isAffiliate = affiliate.scalar().asInt() > 0;

  // UNION ALL SELECT 0 always adds the head office code 0. A branch row coded 0 would then appear
  // twice.
  db::Query branches(connection,
                     "SELECT CODIGO_FILIAL FROM ("
                     "  SELECT CODIGO_FILIAL FROM FILIAL"
                     "   WHERE ATIVO = 1 AND ((CODIGO_EMPRESA_FILIAL = :empresa AND COLIGADA = 1)"
                     "                     OR (CODIGO_EMPRESA = :empresa AND COLIGADA = 0))"
                     "  UNION ALL SELECT 0) FILIAIS"
                     " ORDER BY CODIGO_FILIAL");
  branches.setParam("empresa", company);
  std::vector<std::string> lines;
  for (branches.open(); !branches.eof(); branches.next()) {
    const std::int64_t code = branches.field(0).asInt();
    // For an affiliate, codes 0 and below are dropped, including the added head office.
    if (isAffiliate && code <= 0) continue;
    lines.push_back(std::to_string(code));
  }
  return lines;
}

}  // namespace apuracao::sped::ecd
