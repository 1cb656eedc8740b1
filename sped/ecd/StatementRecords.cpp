#include "sped/ecd/StatementRecords.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sped/SpedFormat.h"
#include "sped/ecd/AccountAggregate.h"
#include "sped/ecd/ClosingPeriods.h"
#include "sped/ecd/ResultStatement.h"

namespace apuracao::sped::ecd {
namespace {

// The COD_AGL_SUP of J100: the classification up to its last ".".
std::string parentByDots(const std::string& code) {
  const auto dot = code.rfind('.');
  return dot == std::string::npos ? std::string() : code.substr(0, dot);
}

void writeJ100(const EcdContext& context, const ClosingPeriod& period, const AccountAggregate& bookPeriod) {
  // A fiscal year that is the book's period has its aggregate already.
  std::optional<AccountAggregate> own;
  if (bookPeriod.from() != period.start || bookPeriod.to() != period.end)
    own = AccountAggregate::compute(context.connection, context.chart, period.start, period.end, lists::kBranches);
  const AccountAggregate& aggregate = own ? *own : bookPeriod;
  const EcdLayout& layout = context.layout;
  for (std::size_t i = 0; i < context.chart.size(); ++i) {
    const Account& account = context.chart[i];
    if (account.group < 1 || account.group > 3) continue;
    const AccountTotals& totals = aggregate[i];
    const db::Decimal opening = totals.opening();
    const db::Decimal closing = totals.final();
    if (!account.hasChildren && opening.isZero() && closing.isZero()) continue;
    const bool assets = account.code.starts_with('1');
    if (!layout.since(7)) {
      // The balance sheet line before layout 7: the closing value first, the
      // opening one from layout 3, the balance group as 1 (assets) or 2.
      SpedWriter& line = context.writer.begin("J100")
                             .field(account.code)
                             .field(account.level)
                             .field(assets ? '1' : '2')
                             .field(trimBlanks(account.description))
                             .field(closing.abs())
                             .field(debitCredit(closing));
      if (layout.since(3)) line.field(opening.abs()).field(debitCredit(opening));
      if (layout.since(6)) line.field(' ');  // NOTA_EXP_REF
      line.end();
      continue;
    }
    context.writer.begin("J100")
        .field(account.code)
        .field(account.hasChildren ? 'T' : 'D')
        .field(account.level)
        .field(parentByDots(account.code))
        .field(assets ? 'A' : 'P')
        .field(trimBlanks(account.description))
        .field(opening.abs())
        .field(debitCredit(opening))
        .field(closing.abs())
        .field(debitCredit(closing))
        .field(' ')
        .end();
  }
}

// What J150 wrote (or would have written) at the end of a period, by
// classification: the start of the same classification in the next period.
struct PeriodEnd {
  db::Decimal balance;  // signed, debits minus credits
  char indicator = 'D';
};

// IND_VL of the layouts before 7: what the value is to the result. A line
// without children is an expense (D) or a revenue (R); a (sub)total is
// positive (P) or negative (N).
char resultIndicator(const db::Decimal& balance, char aggregation) {
  if (aggregation == 'T') return balance.isZero() || balance.isNegative() ? 'P' : 'N';
  return balance.isNegative() ? 'R' : 'D';
}
using PreviousPeriodTable = std::map<std::pair<std::string, int>, PeriodEnd>;

void writeJ150(const EcdContext& context, const ClosingPeriod& period, int periodNumber, std::size_t periodCount,
               PreviousPeriodTable& previous) {
  const EcdLayout& layout = context.layout;
  for (const ResultStatementRow& row : resultStatement(context.connection, context.chart, period.closingDate)) {
    const PeriodEnd end{row.endBalance, row.endIndicator};
    previous[{row.code, periodNumber}] = end;
    PeriodEnd start = end;
    if (!layout.previousPeriodTable) {
      start = {row.startBalance, row.startIndicator};
    } else if (periodNumber == 1) {
      if (periodCount > 2) start = {row.startBalance, row.startIndicator};
    } else if (const auto before = previous.find({row.code, periodNumber - 1}); before != previous.end()) {
      start = before->second;
    }
    if (period.previousPeriod) continue;
    if (!layout.since(7)) {
      // The income statement line before layout 7: the closing's value, the
      // previous statement's from layout 4.
      SpedWriter& line = context.writer.begin("J150")
                             .field(row.code)
                             .field(row.level)
                             .field(row.description)
                             .field(end.balance.abs())
                             .field(resultIndicator(end.balance, row.aggregation));
      if (layout.since(4)) line.field(start.balance.abs()).field(resultIndicator(start.balance, row.aggregation));
      if (layout.since(6)) line.field(' ');  // NOTA_EXP_REF
      line.end();
      continue;
    }
    if (!layout.since(8)) {
      // Layout 7: one value, with the aggregation and the parent of layout 9.
      context.writer.write("J150", row.code, row.aggregation, row.level, row.parentCode, row.description,
                           end.balance.abs(), end.indicator, row.group, ' ');
      continue;
    }
    context.writer.begin("J150")
        .field(row.order)
        .field(row.code)
        .field(row.aggregation)
        .field(row.level)
        .field(row.parentCode)
        .field(row.description)
        .field(start.balance.abs())
        .field(start.indicator)
        .field(end.balance.abs())
        .field(end.indicator)
        .field(row.group)
        .field(' ')
        .end();
  }
}

}  // namespace

void writeJ001(const EcdContext& context) { context.writer.write("J001", 0); }

void writeJ005(const EcdContext& context, const AccountAggregate& bookPeriod) {
  const std::vector<ClosingPeriod> periods =
      closingPeriods(context.connection, context.company, context.initialDate, context.finalDate);
  PreviousPeriodTable previous;
  int periodNumber = 0;
  for (const ClosingPeriod& period : periods) {
    ++periodNumber;
    if (!period.previousPeriod) {
      context.writer.write("J005", spedDate(period.start), spedDate(period.end), 1, ' ');
      writeJ100(context, period, bookPeriod);
      context.progress("J100");
    }
    writeJ150(context, period, periodNumber, periods.size(), previous);
    context.progress("J150");
  }
}

}  // namespace apuracao::sped::ecd
