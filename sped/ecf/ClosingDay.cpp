/*
 * Finds the closing day of a tax period. It looks for the first closing that is not cancelled and
 * whose base date falls in the period. The answer is the final date of that closing's fiscal year.
 */
#include "sped/ecf/ClosingDay.h"

#include "platform/db/Query.h"
#include "sped/ecf/EcfContext.h"

namespace apuracao::sped::ecf {

std::optional<db::Date> closingDay(const EcfContext& context, const TaxPeriod& period) {
  db::Query query(context.connection,
                  "SELECT g.DATA_FINAL FROM ENCERRAMENTO_EXERCICIO e"
                  "  JOIN CONFIGURACAO_EXERCICIO g ON g.ID_CONFIGURACAO_EXERCICIO = e.ID_CONFIGURACAO_EXERCICIO"
                  " WHERE g.CODIGO_EMPRESA = :empresa AND e.DATA_CANCELAMENTO IS NULL"
                  "   AND e.DATA_BASE BETWEEN :inicio AND :fim"
                  " ORDER BY g.DATA_INICIO, g.DATA_FINAL, e.DATA_BASE, e.ID_ENCERRAMENTO_EXERCICIO");
  query.setParam("empresa", context.assessment.company);
  query.setParam("inicio", period.start);
  query.setParam("fim", period.end);
  // scalar takes the first row in the ORDER BY order. A null value means no row matched.
  const db::Value day = query.scalar();
  if (day.isNull()) return std::nullopt;
  return day.asDate();
}

}  // namespace apuracao::sped::ecf
