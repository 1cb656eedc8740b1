// Which accounts the chart records list: the K200 account query (also the
// first step of the pre-pass) and the I050 account query.
//
// Both start from the accounts that move in the period (active in the account
// aggregate over value list 3), the classifications of the counter-accounts of
// the assessment's eliminated values, and the accounts linked to moving
// accounts of the consolidated companies (aggregate over value list 4). K200
// adds the classifications of value list 5; I050 the active accounts of value
// lists 5 and 6 and, in the layouts that take them, the accounts of the
// assessment's late entries. Both keep
// only the accounts that pass the level rule, in classification order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sped/ecd/AccountAggregate.h"
#include "sped/ecd/AccountChart.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecd {

class AccountSelection {
 public:
  // Reads the aggregate of the period (value list 3), the assessment's
  // eliminations and consolidation links, and, when the layout takes them,
  // the late entries' accounts.
  AccountSelection(db::Connection& connection, const AccountChart& chart, std::int64_t assessmentId,
                   db::Date initialDate, db::Date finalDate, bool lateEntries);

  // Chart indexes, in classification order. Both read value lists 5 and 6 as they are now.
  [[nodiscard]] std::vector<std::size_t> k200Accounts(db::Connection& connection) const;
  [[nodiscard]] std::vector<std::size_t> i050Accounts(db::Connection& connection) const;

  [[nodiscard]] const AccountAggregate& periodAggregate() const { return aggregate_; }

 private:
  [[nodiscard]] bool moves(std::size_t index) const;

  const AccountChart& chart_;
  AccountAggregate aggregate_;
  std::set<std::string> eliminationCounterCodes_;
  std::vector<bool> linkedToConsolidated_;
  std::vector<bool> inLateEntries_;
};

// The texts of a value list (CARACTER).
std::set<std::string> textList(db::Connection& connection, std::int64_t key);

}  // namespace apuracao::sped::ecd
