// The account aggregate: for every account of a company, its opening, debits,
// credits and final balance over a date range and a set of branches (a value
// list of branch ids, 0 for the head office), summed over its descendants.
//
// Computed in one pass per period: one grouped query over SALDO_CONTA gives
// each account's own totals, and the roll-up over descendants is done here
// with prefix sums along the chart's classification order. Amounts are exact
// decimals throughout, so opening + debit − credit = final to the cent.
//
// The opening keeps its two parts apart (branches other than the head office,
// and the head office), because "active" asks for each part.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/db/Date.h"
#include "platform/db/Decimal.h"
#include "sped/ecd/AccountChart.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecd {

struct AccountTotals {
  db::Decimal openingBranches;  // balance before the range, branches other than the head office
  db::Decimal openingHead;      // the same, head office
  db::Decimal debitBranches, creditBranches;
  db::Decimal debitHead, creditHead;

  [[nodiscard]] db::Decimal opening() const { return openingBranches + openingHead; }
  [[nodiscard]] db::Decimal debit() const { return debitBranches + debitHead; }
  [[nodiscard]] db::Decimal credit() const { return creditBranches + creditHead; }
  [[nodiscard]] db::Decimal movement() const { return debit() - credit(); }
  [[nodiscard]] db::Decimal final() const { return opening() + movement(); }
  // Either part of the opening, the debits or the credits is not zero.
  [[nodiscard]] bool isActive() const {
    return !openingBranches.isZero() || !openingHead.isZero() || !debit().isZero() || !credit().isZero();
  }

  AccountTotals& operator+=(const AccountTotals& other);
  AccountTotals& operator-=(const AccountTotals& other);
};

class AccountAggregate {
 public:
  // The aggregate of every account of the chart from `from` to `to` over the
  // branches of value list `branchList`.
  static AccountAggregate compute(db::Connection& connection, const AccountChart& chart, db::Date from, db::Date to,
                                  std::int64_t branchList);

  // The aggregate of the range that starts the day after this one ends, up to
  // `to`: the openings carry over, only the new days are read.
  [[nodiscard]] AccountAggregate following(db::Connection& connection, db::Date to) const;
  // The aggregate of the range that starts on this one's first day and ends
  // on `to` (before or after this one's end): the openings are this one's,
  // only the days of the new range are read (only the added ones, later: extendedTo).
  [[nodiscard]] AccountAggregate sameStart(db::Connection& connection, db::Date to) const;
  // The openings on `day` (this one's first day or later): the balances
  // before it, as an aggregate of `day` alone would have them.
  [[nodiscard]] AccountAggregate openingOn(db::Connection& connection, db::Date day) const;
  // The same range start, up to `to` (not before this one's end): only the new days are read.
  [[nodiscard]] AccountAggregate extendedTo(db::Connection& connection, db::Date to) const;

  [[nodiscard]] db::Date from() const { return from_; }
  [[nodiscard]] db::Date to() const { return to_; }
  // Rolled up over the descendants of the account at `index` of the chart.
  [[nodiscard]] const AccountTotals& operator[](std::size_t index) const { return rolled_[index]; }
  // The account's own rows only.
  [[nodiscard]] const AccountTotals& own(std::size_t index) const { return own_[index]; }

 private:
  AccountAggregate(const AccountChart& chart, db::Date from, db::Date to, std::int64_t branchList)
      : chart_(&chart), from_(from), to_(to), branchList_(branchList), own_(chart.size()) {}
  // Adds the SALDO_CONTA rows of [readFrom, to_] (and, when `withOpening`, those before from_ as the opening).
  void read(db::Connection& connection, db::Date readFrom, bool withOpening);
  void rollUp();
  // An aggregate of [from_, to] with this one's openings and nothing read yet.
  [[nodiscard]] AccountAggregate withOpeningsOf(db::Date to) const;

  const AccountChart* chart_;
  db::Date from_;
  db::Date to_;
  std::int64_t branchList_;
  std::vector<AccountTotals> own_;
  std::vector<AccountTotals> rolled_;
};

}  // namespace apuracao::sped::ecd
