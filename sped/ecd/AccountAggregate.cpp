#include "sped/ecd/AccountAggregate.h"

#include <stdexcept>

#include "platform/db/Query.h"

namespace apuracao::sped::ecd {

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
  aggregate.read(connection, from, true);
  aggregate.rollUp();
  return aggregate;
}

AccountAggregate AccountAggregate::following(db::Connection& connection, db::Date to) const {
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

AccountAggregate AccountAggregate::extendedTo(db::Connection& connection, db::Date to) const {
  if (to < to_) throw std::invalid_argument("an aggregate cannot be extended to an earlier day");
  AccountAggregate longer = *this;
  if (to == to_) return longer;
  longer.to_ = to;
  longer.read(connection, to_.addDays(1), false);
  longer.rollUp();
  return longer;
}

void AccountAggregate::read(db::Connection& connection, db::Date readFrom, bool withOpening) {
  // Differences of sums stay apart (debit and credit columns): SQL arithmetic
  // on amounts would pass through floating point.
  db::Query query(connection,
                  "SELECT s.CODIGO_CONTA_CONTABIL,"
                  "  DSUM(CASE WHEN s.DATA < :inicio AND s.ID_FILIAL <> 0 THEN s.TOTAL_DEBITO END),"
                  "  DSUM(CASE WHEN s.DATA < :inicio AND s.ID_FILIAL <> 0 THEN s.TOTAL_CREDITO END),"
                  "  DSUM(CASE WHEN s.DATA < :inicio AND s.ID_FILIAL = 0 THEN s.TOTAL_DEBITO END),"
                  "  DSUM(CASE WHEN s.DATA < :inicio AND s.ID_FILIAL = 0 THEN s.TOTAL_CREDITO END),"
                  "  DSUM(CASE WHEN s.DATA >= :inicio AND s.ID_FILIAL <> 0 THEN s.TOTAL_DEBITO END),"
                  "  DSUM(CASE WHEN s.DATA >= :inicio AND s.ID_FILIAL <> 0 THEN s.TOTAL_CREDITO END),"
                  "  DSUM(CASE WHEN s.DATA >= :inicio AND s.ID_FILIAL = 0 THEN s.TOTAL_DEBITO END),"
                  "  DSUM(CASE WHEN s.DATA >= :inicio AND s.ID_FILIAL = 0 THEN s.TOTAL_CREDITO END)"
                  "  FROM SALDO_CONTA s"
                  "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = s.CODIGO_CONTA_CONTABIL"
                  " WHERE c.CODIGO_EMPRESA = :empresa AND s.DATA >= :leitura AND s.DATA <= :fim"
                  "   AND COALESCE(s.ID_FILIAL, 0) IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)"
                  " GROUP BY s.CODIGO_CONTA_CONTABIL");
  query.setParam("inicio", from_);
  // With the opening balance, from the first day there is: 0001-01-01 is a date on both engines.
  query.setParam("leitura", withOpening ? db::Value(db::Date(1, 1, 1)) : db::Value(readFrom));
  query.setParam("fim", to_);
  query.setParam("empresa", chart_->company());
  query.setParam("lista", branchList_);
  const auto amount = [&query](int column) {
    const db::Value value = query.field(column);
    return value.isNull() ? db::Decimal() : value.asDecimal();
  };
  for (query.open(); !query.eof(); query.next()) {
    const auto index = chart_->indexOf(query.field(0).asInt());
    if (!index) continue;
    AccountTotals& totals = own_[*index];
    totals.openingBranches += amount(1) - amount(2);
    totals.openingHead += amount(3) - amount(4);
    totals.debitBranches += amount(5);
    totals.creditBranches += amount(6);
    totals.debitHead += amount(7);
    totals.creditHead += amount(8);
  }
}

void AccountAggregate::rollUp() {
  // prefix[i] = sum of own_[0..i); a range sum is a difference of two prefixes.
  const std::size_t count = own_.size();
  std::vector<AccountTotals> prefix(count + 1);
  for (std::size_t i = 0; i < count; ++i) {
    prefix[i + 1] = prefix[i];
    prefix[i + 1] += own_[i];
  }
  rolled_.assign(count, AccountTotals{});
  for (std::size_t i = 0; i < count; ++i) {
    rolled_[i] = prefix[chart_->descendantsEnd(i)];
    rolled_[i] -= prefix[i];
  }
}

}  // namespace apuracao::sped::ecd
