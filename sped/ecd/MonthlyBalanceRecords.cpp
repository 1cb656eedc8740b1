/*
 * Writes I150 for each month of the period, each followed by the I155 balances of its accounts.
 * balanceMonths splits the period into month ranges. writeI150 walks those ranges in order and
 * gets each month's AccountAggregate in one of three ways: from the previous month's when the two
 * abut, from the period's own aggregate when the month starts with it, or else by computing it
 * afresh. It then writes one I155 per qualifying account, in chart order.
 */
#include "sped/ecd/MonthlyBalanceRecords.h"

#include <stdexcept>

#include <algorithm>
#include <optional>

#include "sped/SpedFormat.h"
#include "sped/ecd/AccountAggregate.h"

namespace apuracao::sped::ecd {

std::vector<std::pair<db::Date, db::Date>> balanceMonths(db::Date initialDate, db::Date finalDate) {
  std::vector<db::Date> starts{initialDate};
  for (int month = 2; month <= 12; ++month) {
    const db::Date first(initialDate.year(), month, 1);
    // For example, a period from 2024-03-15 to 2024-06-20 gives the starts 03-15, 04-01, 05-01 and
    // 06-01. The first day of the period's own month is never added twice.
    if (first >= initialDate && first <= finalDate && first != initialDate) starts.push_back(first);
  }
  std::sort(starts.begin(), starts.end());
  std::vector<std::pair<db::Date, db::Date>> months;
  for (const db::Date& start : starts) {
    db::Date end = start.lastOfMonth();
    // The end is cut at finalDate only when the month numbers match. In the example above, 06-01
    // ends on 06-20, and the other months end on their last day.
    if (finalDate.month() == start.month() && finalDate.day() < end.day()) end = finalDate;
    months.emplace_back(start, end);
  }
  return months;
}

void writeI150(const EcdContext& context, const AccountAggregate& period) {
  std::optional<AccountAggregate> aggregate;
  for (const auto& [start, end] : balanceMonths(context.initialDate, context.finalDate)) {
    context.writer.write("I150", spedDate(start), spedDate(end));
    // Consecutive months carry the balances over instead of reading the past
    // again, and the first takes the period's openings.
    if (aggregate && aggregate->to().addDays(1) == start && start <= end)
      aggregate = aggregate->following(context.connection, end);
    else if (start == period.from() && start <= end)
      aggregate = period.sameStart(context.connection, end);
    else
      aggregate = AccountAggregate::compute(context.connection, context.chart, start, end, lists::kBranches);

    for (std::size_t i = 0; i < context.chart.size(); ++i) {
      const Account& account = context.chart[i];
      // Only active analytic accounts that pass the level rule are sent, and only those with a
      // nonzero opening, debit or credit.
      if (!account.active || account.hasChildren || !account.passesLevelRule()) continue;
      const AccountTotals& totals = (*aggregate)[i];
      if (totals.opening().isZero() && totals.debit().isZero() && totals.credit().isZero()) continue;
      const db::Decimal opening = totals.opening();
      const db::Decimal closing = totals.final();
      try {
        context.writer.begin("I155")
            .field(account.code)
            .emptyField()
            .field(opening.abs())
            .field(debitCredit(opening))
            .field(totals.debit())
            .field(totals.credit())
            .field(closing.abs())
            .field(debitCredit(closing))
            .end();
      } catch (const std::range_error& error) {
        // The first record a balance reaches: name the account whose entries to look at.
        throw std::range_error("Conta " + account.code + ": " + error.what());
      }
    }
    context.progress("I155");
  }
}

}  // namespace apuracao::sped::ecd
