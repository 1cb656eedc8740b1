/*
 * For each closing date of the period it writes an I350. An I355 follows for each result account
 * that had closing entries that day, giving its balance just before those entries. The closing
 * dates are read first. Then each day gets its own movement query. The book period's aggregate
 * gives the balance at the start of the day.
 */
#include "sped/ecd/ClosingRecords.h"

#include <map>
#include <vector>

#include "platform/db/Query.h"
#include "sped/SpedFormat.h"
#include "sped/ecd/AccountAggregate.h"

namespace apuracao::sped::ecd {

void writeI350(const EcdContext& context, const AccountAggregate& period) {
  // The closing dates are collected in their own scope, so that query is finished before the
  // per-day queries run.
  std::vector<db::Date> closings;
  {
    db::Query query(context.connection,
                    "SELECT e.DATA_BASE FROM ENCERRAMENTO_EXERCICIO e"
                    "  JOIN CONFIGURACAO_EXERCICIO g ON g.ID_CONFIGURACAO_EXERCICIO = e.ID_CONFIGURACAO_EXERCICIO"
                    " WHERE g.CODIGO_EMPRESA = :empresa AND e.DATA_CANCELAMENTO IS NULL"
                    "   AND e.DATA_BASE BETWEEN :inicio AND :fim ORDER BY e.DATA_BASE");
    query.setParam("empresa", context.company);
    query.setParam("inicio", context.initialDate);
    query.setParam("fim", context.finalDate);
    for (query.open(); !query.eof(); query.next()) closings.push_back(query.field(0).asDate());
  }
  // An I350 is written for every closing day, even when no I355 follows it.
  for (const db::Date& day : closings) {
    context.writer.write("I350", spedDate(day));
    // The day's own movement, closing entries left out, per account; and which
    // accounts the closing entries of the day touch.
    db::Query query(context.connection,
                    "SELECT i.CODIGO_CONTA_CONTABIL,"
                    "       DSUM(CASE WHEN l.ORIGEM <> 9 AND i.TIPO = 'D' THEN i.VALOR END),"
                    "       DSUM(CASE WHEN l.ORIGEM <> 9 AND i.TIPO = 'C' THEN i.VALOR END),"
                    "       MAX(CASE WHEN l.ORIGEM = 9 THEN 1 ELSE 0 END)"
                    "  FROM LANCAMENTO_CONTABIL l"
                    "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                    " WHERE l.CODIGO_EMPRESA = :empresa AND l.DATA = :dia"
                    " GROUP BY i.CODIGO_CONTA_CONTABIL");
    query.setParam("empresa", context.company);
    query.setParam("dia", day);
    // The map keeps chart-index order, so I355 lines follow the chart.
    std::map<std::size_t, db::Decimal> closed;  // chart index → the day's movement, in classification order
    for (query.open(); !query.eof(); query.next()) {
      // Only accounts touched that day by an origin-9 entry are kept.
      if (query.field(3).asInt() != 1) continue;
      // Account codes not found in the chart are skipped.
      const auto index = context.chart.indexOf(query.field(0).asInt());
      if (!index) continue;
      const Account& account = context.chart[*index];
      if (account.group != 4 || account.hasChildren || !account.passesLevelRule()) continue;
      // A side with no non-closing item sums to null, which is read here as zero.
      const db::Decimal debit = query.field(1).isNull() ? db::Decimal() : query.field(1).asDecimal();
      const db::Decimal credit = query.field(2).isNull() ? db::Decimal() : query.field(2).asDecimal();
      closed[*index] = debit - credit;
    }
    // When nothing was closed, the opening aggregate is not computed at all.
    if (closed.empty()) continue;
    // The balance at the start of the day plus the day's other movement gives the balance just
    // before the closing entries. For example, an opening of -500 with a debit of 100 and a credit
    // of 300 gives -700. That is written as 700 with debitCredit's indicator for the negative
    // value.
    const AccountAggregate before = period.openingOn(context.connection, day);
    for (const auto& [index, movement] : closed) {
      const db::Decimal value = before[index].opening() + movement;
      context.writer.write("I355", context.chart[index].code, "", value.abs(), debitCredit(value));
    }
    context.progress("I355");
  }
}

}  // namespace apuracao::sped::ecd
