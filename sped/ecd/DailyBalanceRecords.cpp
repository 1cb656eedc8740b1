/*
 * Writes block I's daily balances, for book types that have them. It merges two date-ordered
 * streams in step: the distinct days with balances, and the company's per-account daily totals in
 * classification order. Each day gets an I300 followed by an I310 for each qualifying analytic
 * account. The totals query is opened once and is only ever read forward, so both queries must
 * keep ascending date order.
 */
#include "sped/ecd/DailyBalanceRecords.h"

#include "platform/db/Query.h"
#include "sped/SpedFormat.h"
#include "sped/ecd/AccountAggregate.h"

namespace apuracao::sped::ecd {

void writeI300(const EcdContext& context, const AccountAggregate& periodAggregate) {
  if (!context.bookType.writesDailyBalances()) return;
  db::Query days(context.connection,
                 "SELECT DISTINCT DATA FROM SALDO_CONTA WHERE DATA BETWEEN :inicio AND :fim"
                 "   AND COALESCE(ID_FILIAL, 0) IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)"
                 " ORDER BY DATA");
  db::Query totals(context.connection,
                   "SELECT s.DATA, s.CODIGO_CONTA_CONTABIL, DSUM(s.TOTAL_DEBITO), DSUM(s.TOTAL_CREDITO)"
                   "  FROM SALDO_CONTA s JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = s.CODIGO_CONTA_CONTABIL"
                   " WHERE c.CODIGO_EMPRESA = :empresa AND s.DATA BETWEEN :inicio AND :fim"
                   "   AND COALESCE(s.ID_FILIAL, 0) IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)"
                   " GROUP BY s.DATA, s.CODIGO_CONTA_CONTABIL, c.CLASSIFICACAO"
                   " ORDER BY s.DATA, TRIM(c.CLASSIFICACAO)");
  // Both streams need the same period and value list 3, so that each day of `totals` is also a day
  // of `days`.
  for (db::Query* query : {&days, &totals}) {
    query->setParam("inicio", context.initialDate);
    query->setParam("fim", context.finalDate);
    query->setParam("lista", lists::kBranches);
  }
  totals.setParam("empresa", context.company);

  totals.open();
  std::int64_t written = 0;
  for (days.open(); !days.eof(); days.next()) {
    const db::Date day = days.field(0).asDate();
    context.writer.write("I300", spedDate(day));
    while (!totals.eof() && totals.field(0).asDate() < day) totals.next();
    for (; !totals.eof() && totals.field(0).asDate() == day; totals.next()) {
      // Totals of accounts absent from the loaded chart are skipped.
      const auto index = context.chart.indexOf(totals.field(1).asInt());
      if (!index) continue;
      const Account& account = context.chart[*index];
      if (account.hasChildren || !account.passesLevelRule()) continue;
      const db::Decimal debit = totals.field(2).isNull() ? db::Decimal() : totals.field(2).asDecimal();
      const db::Decimal credit = totals.field(3).isNull() ? db::Decimal() : totals.field(3).asDecimal();
      // An account with no movement that day and a zero opening balance for the period gets no
      // I310.
      if (debit.isZero() && credit.isZero() && periodAggregate[*index].opening().isZero()) continue;
      context.writer.write("I310", account.code, "", debit, credit);
      // The count covers I310 lines across all days. progressEvery uses it to report, or to stop,
      // every 4096 lines.
      context.progressEvery("I310", ++written);
    }
  }
  context.progress("I310");
}

}  // namespace apuracao::sped::ecd
