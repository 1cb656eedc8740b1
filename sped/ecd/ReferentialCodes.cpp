/*
 * Reads, in one query, every analytic referential account that the company's accounts map to at
 * the period's start, and returns them keyed by account id. Rows come ordered by account and code,
 * so the multimap keeps the codes of one account in ascending order.
 */
#include "sped/ecd/ReferentialCodes.h"

#include "platform/db/Query.h"

namespace apuracao::sped::ecd {

std::multimap<std::int64_t, ReferentialAccount> referentialCodesOfPeriod(db::Connection& connection,
                                                                         std::int64_t company, db::Date initialDate,
                                                                         db::Date finalDate) {
  // A referential row counts when it starts on or before the period's start and its end date, or
  // the period's end when it has none, lies within the period.
  db::Query query(connection,
                  "SELECT c.CODIGO_CONTA_CONTABIL, p.CODIGO, SUBSTR(p.COD_INSTITUICAO_RESPONSAVEL, 1, 1)"
                  "  FROM CONTA_CONTABIL c"
                  "  JOIN PLANO_CONTAS_REFERENCIAL p"
                  "    ON p.ID_PLANO_CONTAS_REFERENCIAL = PLANO_CONTABIL_REFERENCIAL(c.CODIGO_CONTA_CONTABIL, :inicio)"
                  " WHERE c.CODIGO_EMPRESA = :empresa AND p.TIPO = 'A'"
                  "   AND p.DATA_INICIO_VALIDADE <= :inicio"
                  "   AND COALESCE(p.DATA_FIM_VALIDADE, :fim) BETWEEN :inicio AND :fim"
                  " ORDER BY c.CODIGO_CONTA_CONTABIL, p.CODIGO");
  query.setParam("empresa", company);
  query.setParam("inicio", initialDate);
  query.setParam("fim", finalDate);
  std::multimap<std::int64_t, ReferentialAccount> codes;
  for (query.open(); !query.eof(); query.next())
    codes.emplace(query.field(0).asInt(), ReferentialAccount{query.field(1).asText(), query.field(2).asText()});
  return codes;
}

}  // namespace apuracao::sped::ecd
