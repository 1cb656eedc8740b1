/*
 * Reads the company's closing periods with one UNION query. The first part holds the non-cancelled
 * closings dated in the period. The second part holds the single latest closing in the same window
 * moved back twelve months, flagged as the previous period. The rows come back ordered by closing
 * date, then start and end.
 */
#include "sped/ecd/ClosingPeriods.h"

#include "platform/db/Query.h"

namespace apuracao::sped::ecd {

std::vector<ClosingPeriod> closingPeriods(db::Connection& connection, std::int64_t company, db::Date initialDate,
                                          db::Date finalDate) {
  // LIMIT 1 sits inside the nested subquery, so it limits only the previous-period branch; the
  // outer ORDER BY then sorts both parts together.
  db::Query query(connection,
                  "SELECT DATA_INICIO, DATA_FINAL, DATA_BASE, PERIODO_ANTERIOR FROM ("
                  "  SELECT g.DATA_INICIO, g.DATA_FINAL, e.DATA_BASE, 0 AS PERIODO_ANTERIOR"
                  "    FROM ENCERRAMENTO_EXERCICIO e"
                  "    JOIN CONFIGURACAO_EXERCICIO g ON g.ID_CONFIGURACAO_EXERCICIO = e.ID_CONFIGURACAO_EXERCICIO"
                  "   WHERE g.CODIGO_EMPRESA = :empresa AND e.DATA_CANCELAMENTO IS NULL"
                  "     AND e.DATA_BASE BETWEEN :inicio AND :fim"
                  "  UNION ALL"
                  "  SELECT * FROM ("
                  "    SELECT g.DATA_INICIO, g.DATA_FINAL, e.DATA_BASE, 1 AS PERIODO_ANTERIOR"
                  "      FROM ENCERRAMENTO_EXERCICIO e"
                  "      JOIN CONFIGURACAO_EXERCICIO g ON g.ID_CONFIGURACAO_EXERCICIO = e.ID_CONFIGURACAO_EXERCICIO"
                  "     WHERE g.CODIGO_EMPRESA = :empresa AND e.DATA_CANCELAMENTO IS NULL"
                  "       AND e.DATA_BASE BETWEEN :inicio_anterior AND :fim_anterior"
                  "     ORDER BY e.DATA_BASE DESC LIMIT 1) ANTERIOR) PERIODOS"
                  " ORDER BY DATA_BASE, DATA_INICIO, DATA_FINAL");
  query.setParam("empresa", company);
  query.setParam("inicio", initialDate);
  query.setParam("fim", finalDate);
  // Both window ends move back twelve months: a period from 2024-01-01 to 2024-12-31 looks for the
  // previous closing between 2023-01-01 and 2023-12-31.
  query.setParam("inicio_anterior", initialDate.addMonths(-12));
  query.setParam("fim_anterior", finalDate.addMonths(-12));
  std::vector<ClosingPeriod> periods;
  // PERIODO_ANTERIOR is 1 only in rows from the previous-period branch.
  for (query.open(); !query.eof(); query.next())
    periods.push_back({query.field(0).asDate(), query.field(1).asDate(), query.field(2).asDate(),
                       query.field(3).asInt() == 1});
  return periods;
}

}  // namespace apuracao::sped::ecd
