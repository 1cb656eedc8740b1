// The account aggregates of a run's periods over the company's branches
// (value list 3), each computed once: J050, K155 and L100 of the same dates
// share one, and a period that starts where a computed one starts and ends
// later only reads the days in between (the A01 … A12 reduction balances).
#pragma once

#include <deque>

#include "platform/db/Date.h"
#include "sped/ecd/AccountAggregate.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecf {

class PeriodAggregates {
 public:
  PeriodAggregates(db::Connection& connection, const ecd::AccountChart& chart) : connection_(connection), chart_(chart) {}

  // Stays valid as long as this object.
  const ecd::AccountAggregate& of(db::Date from, db::Date to);

 private:
  db::Connection& connection_;
  const ecd::AccountChart& chart_;
  std::deque<ecd::AccountAggregate> computed_;
};

}  // namespace apuracao::sped::ecf
