/*
 * Writes the chart of accounts. Each account chosen by AccountSelection gets an I050, then one
 * I051 per referential mapping, then for accounts without children at most one I052. Before the
 * loop, one account aggregate is prepared per closing of the period. The period's aggregate is
 * reused, and so is the aggregate of an equal configuration. The I052 test reads these aggregates.
 */
#include "sped/ecd/ChartRecords.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "sped/SpedFormat.h"
#include "sped/ecd/ReferentialCodes.h"

namespace apuracao::sped::ecd {
namespace {

// I052: the company's closings in the period, in the order their fiscal-year
// configurations run, each with the aggregate over its configuration's dates.
struct Closing {
  // These are the configuration's start and end dates, not the closing date.
  db::Date start;
  db::Date end;
};

// Cancelled closings are left out. Sorting by start and end places closings of one configuration
// next to each other, which the sharing in writeI050 relies on.
std::vector<Closing> closingsOfPeriod(const EcdContext& context) {
  db::Query query(context.connection,
                  "SELECT g.DATA_INICIO, g.DATA_FINAL FROM ENCERRAMENTO_EXERCICIO e"
                  "  JOIN CONFIGURACAO_EXERCICIO g ON g.ID_CONFIGURACAO_EXERCICIO = e.ID_CONFIGURACAO_EXERCICIO"
                  " WHERE g.CODIGO_EMPRESA = :empresa AND e.DATA_CANCELAMENTO IS NULL"
                  "   AND e.DATA_BASE BETWEEN :inicio AND :fim"
                  " ORDER BY g.DATA_INICIO, g.DATA_FINAL, e.DATA_BASE");
  query.setParam("empresa", context.company);
  query.setParam("inicio", context.initialDate);
  query.setParam("fim", context.finalDate);
  std::vector<Closing> closings;
  for (query.open(); !query.eof(); query.next())
    closings.push_back({query.field(0).asDate(), query.field(1).asDate()});
  return closings;
}

}  // namespace

void writeI050(const EcdContext& context, const AccountSelection& selection) {
  const auto referential =
      referentialCodesOfPeriod(context.connection, context.company, context.initialDate, context.finalDate);
  const std::vector<Closing> closings = closingsOfPeriod(context);
  // One aggregate per closing; closings of one configuration share it, and a
  // configuration that is the book's period has its aggregate already.
  const AccountAggregate& period = selection.periodAggregate();
  // A deque keeps earlier elements in place on emplace_back, so the pointers in `aggregates` stay
  // valid; a vector could move them.
  std::deque<AccountAggregate> computed;
  std::vector<const AccountAggregate*> aggregates;
  for (std::size_t i = 0; i < closings.size(); ++i) {
    // The check compares only with the previous closing, so two closings of the same configuration
    // share one computed aggregate only because the query sorted them next to each other.
    if (i > 0 && closings[i].start == closings[i - 1].start && closings[i].end == closings[i - 1].end)
      aggregates.push_back(aggregates.back());
    else if (closings[i].start == period.from() && closings[i].end == period.to())
      aggregates.push_back(&period);
    else
      aggregates.push_back(&computed.emplace_back(AccountAggregate::compute(
          context.connection, context.chart, closings[i].start, closings[i].end, lists::kBranches)));
  }

  std::int64_t written = 0;
  for (std::size_t index : selection.i050Accounts(context.connection)) {
    const Account& account = context.chart[index];
    // The change date is the account's creation date when known and not after the period's end;
    // otherwise it is the period's start.
    const db::Date changed =
        account.created && *account.created <= context.finalDate ? *account.created : context.initialDate;
    // Takes the group's last two decimal digits: group 4 becomes "04", and group 123 becomes "23".
    char group[3] = {static_cast<char>('0' + account.group / 10 % 10), static_cast<char>('0' + account.group % 10), 0};
    // Accounts with children are marked "S"; all others are marked "A".
    context.writer.begin("I050")
        .field(spedDate(changed))
        .field(std::string_view(group))
        .field(account.hasChildren ? "S" : "A")
        .field(account.level)
        .field(account.code)
        .field(account.parentCode)
        .field(trimBlanks(account.description))
        .end();

    // Gets every referential mapping under the account's id; an account with none gets no I051.
    const auto [first, last] = referential.equal_range(account.id);
    for (auto it = first; it != last; ++it) {
      // From layout 8 the line has an empty field and then the code. Before layout 8 it has the
      // institution, an empty field, and the code.
      if (context.layout.since(8))
        context.writer.write("I051", "", it->second.code);
      else  // COD_ENT_REF first
        context.writer.write("I051", it->second.institution, "", it->second.code);
    }

    // Only accounts without children get an I052, and at most one, because the loop stops at the
    // first aggregate that qualifies.
    if (!account.hasChildren) {
      // An active group-4 account that passes the level rule gets an I052 even when all its
      // balances are zero.
      const bool activeResult = account.group == 4 && account.active && account.passesLevelRule();
      for (const AccountAggregate* aggregate : aggregates) {
        const AccountTotals& totals = (*aggregate)[index];
        if (activeResult || !totals.opening().isZero() || !totals.final().isZero()) {
          context.writer.write("I052", "", account.code);
          break;
        }
      }
    }
    context.progressEvery("I050", ++written);
  }
  // Reports once more after the last account, whatever the count reached.
  context.progress("I050");
}

}  // namespace apuracao::sped::ecd
