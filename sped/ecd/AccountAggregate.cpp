/*
 * Builds, for each account of an AccountChart, totals over a date range and a branch list. read
 * adds SALDO_CONTA rows into own_ by chart index, and rollUp then derives rolled_ from own_ by
 * prefix sums. compute reads everything up to `to`. following, sameStart, openingOn and extendedTo
 * each start a new aggregate from an existing one, carrying over its openings or totals and
 * reading only the days these do not cover. Every path that reads calls rollUp afterwards. chart_
 * is a plain pointer, so the chart must outlive each aggregate built from it.
 */
#include "sped/ecd/AccountAggregate.h"

#include <stdexcept>

#include "platform/db/Query.h"

namespace apuracao::sped::ecd {

// Each field is summed separately. rollUp relies on -= undoing += exactly, so that prefix
// differences give exact range sums.
AccountTotals& AccountTotals::operator+=(const AccountTotals& other) {
  openingBranches += other.openingBranches;
  openingHead += other.openingHead;
  debitBranches += other.debitBranches;
  creditBranches += other.creditBranches;
  debitHead += other.debitHead;
  creditHead += other.creditHead;
  return *this;
}

AccountTotals& AccountTotals::operator-=(const AccountTotals& other) {
  openingBranches -= other.openingBranches;
  openingHead -= other.openingHead;
  debitBranches -= other.debitBranches;
  creditBranches -= other.creditBranches;
  debitHead -= other.debitHead;
  creditHead -= other.creditHead;
  return *this;
}

AccountAggregate AccountAggregate::compute(db::Connection& connection, const AccountChart& chart, db::Date from,
                                           db::Date to, std::int64_t branchList) {
  AccountAggregate aggregate(chart, from, to, branchList);
  // withOpening makes read start at the earliest date, so rows before `from` become openings.
  aggregate.read(connection, from, true);
  aggregate.rollUp();
  return aggregate;
}

AccountAggregate AccountAggregate::following(db::Connection& connection, db::Date to) const {
  // The new range starts the day after this one ends. Its openings are this one's own finals: for
  // example, opening 100, debit 50 and credit 20 carry over as an opening of 130.
  const db::Date from = to_.addDays(1);
  if (to < from) throw std::invalid_argument("aggregate range ends before it starts");
  AccountAggregate next(*chart_, from, to, branchList_);
  for (std::size_t i = 0; i < own_.size(); ++i) {
    const AccountTotals& before = own_[i];
    next.own_[i].openingBranches = before.openingBranches + before.debitBranches - before.creditBranches;
    next.own_[i].openingHead = before.openingHead + before.debitHead - before.creditHead;
  }
  next.read(connection, from, false);
  next.rollUp();
  return next;
}

AccountAggregate AccountAggregate::withOpeningsOf(db::Date to) const {
  AccountAggregate same(*chart_, from_, to, branchList_);
  for (std::size_t i = 0; i < own_.size(); ++i) {
    same.own_[i].openingBranches = own_[i].openingBranches;
    same.own_[i].openingHead = own_[i].openingHead;
  }
  return same;
}

AccountAggregate AccountAggregate::sameStart(db::Connection& connection, db::Date to) const {
  if (to < from_) throw std::invalid_argument("aggregate range ends before it starts");
  // A later or equal end only needs the days after to_, and extendedTo reads just those.
  if (to >= to_) return extendedTo(connection, to);
  // For an earlier end, the openings are kept and the days from from_ to `to` are read again from
  // the database.
  AccountAggregate same = withOpeningsOf(to);
  same.read(connection, from_, false);
  same.rollUp();
  return same;
}

AccountAggregate AccountAggregate::openingOn(db::Connection& connection, db::Date day) const {
  if (day < from_) throw std::invalid_argument("opening asked before the aggregate's first day");
  // On the first day the openings are already known and there are no movements, so nothing is
  // read.
  if (day == from_) {
    AccountAggregate opening = withOpeningsOf(day);
    opening.rollUp();
    return opening;
  }
  // The days before `day`, then the day itself read on top (its own rows only).
  return sameStart(connection, day.addDays(-1)).following(connection, day);
}

AccountAggregate AccountAggregate::extendedTo(db::Connection& connection, db::Date to) const {
  if (to < to_) throw std::invalid_argument("an aggregate cannot be extended to an earlier day");
  // The copy keeps own_ and rolled_ as they are, so an equal end returns this range unchanged.
  AccountAggregate longer = *this;
  if (to == to_) return longer;
  longer.to_ = to;
  // The rows after the old end are added on top of the copied debits and credits.
  longer.read(connection, to_.addDays(1), false);
  longer.rollUp();
  return longer;
}

void AccountAggregate::read(db::Connection& connection, db::Date readFrom, bool withOpening) {
  // The rows as stored, summed here: asking SQL to split each sum by date and
  // branch costs more than reading the rows (a date compared with a text
  // parameter is converted on every comparison), and SQL arithmetic on
  // amounts would pass through floating point.
  db::Query query(connection,
                  "SELECT s.CODIGO_CONTA_CONTABIL, s.DATA, s.ID_FILIAL, s.TOTAL_DEBITO, s.TOTAL_CREDITO"
                  "  FROM SALDO_CONTA s"
                  "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = s.CODIGO_CONTA_CONTABIL"
                  " WHERE c.CODIGO_EMPRESA = :empresa AND s.DATA >= :leitura AND s.DATA <= :fim"
                  "   AND COALESCE(s.ID_FILIAL, 0) IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)");
  // With the opening balance, from the first day there is: 0001-01-01 is a date on both engines.
  query.setParam("leitura", withOpening ? db::Value(db::Date(1, 1, 1)) : db::Value(readFrom));
  query.setParam("fim", to_);
  query.setParam("empresa", chart_->company());
  query.setParam("lista", branchList_);
  // Rows dated before from_ sort below this text, because ISO dates of equal width order as
  // strings.
  const std::string start = from_.iso();  // dates compare as their ISO text
  std::int64_t lastAccount = 0;
  AccountTotals* totals = nullptr;
  for (query.open(); !query.eof(); query.next()) {
    const std::int64_t account = query.integer(0);
    // The lookup is cached only while consecutive rows share an account. Accounts not in the chart
    // are skipped: totals stays null, so the next row looks its account up again.
    if (totals == nullptr || account != lastAccount) {
      const auto index = chart_->indexOf(account);
      totals = index ? &own_[*index] : nullptr;
      lastAccount = account;
      if (totals == nullptr) continue;
    }
    const db::Decimal debit = query.decimal(3);
    const db::Decimal credit = query.decimal(4);
    // A branch id of 0 means the head office, and any other id counts as a branch.
    const bool head = query.integer(2) == 0;
    if (query.text(1) < start) {
      (head ? totals->openingHead : totals->openingBranches) += debit - credit;
    } else if (head) {
      totals->debitHead += debit;
      totals->creditHead += credit;
    } else {
      totals->debitBranches += debit;
      totals->creditBranches += credit;
    }
  }
}

void AccountAggregate::rollUp() {
  // prefix[i] = sum of own_[0..i); a range sum is a difference of two prefixes.
  const std::size_t count = own_.size();
  // prefix[0] stays zero, so each range sum needs no special case at the start.
  std::vector<AccountTotals> prefix(count + 1);
  for (std::size_t i = 0; i < count; ++i) {
    prefix[i + 1] = prefix[i];
    prefix[i + 1] += own_[i];
  }
  rolled_.assign(count, AccountTotals{});
  for (std::size_t i = 0; i < count; ++i) {
    // This relies on an account's descendants following it in the chart. For example, if
    // descendantsEnd(0) is 3, then rolled_[0] = prefix[3] − prefix[0] = own_[0] + own_[1] +
    // own_[2].
    rolled_[i] = prefix[chart_->descendantsEnd(i)];
    rolled_[i] -= prefix[i];
  }
}

}  // namespace apuracao::sped::ecd
