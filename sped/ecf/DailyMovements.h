// Debits and credits by key and day, read once for a run's whole range, so
// that each tax period's sums come from memory: the periods of a year
// (A01 … A12 all start on the same day) would otherwise read the same items
// again and again.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/db/Date.h"
#include "platform/db/Decimal.h"

namespace apuracao::sped::ecf {

template <class Key>
class DailyMovements {
 public:
  // Days may come in any order; a day given twice adds up.
  void add(const Key& key, db::Date day, const db::Decimal& debit, const db::Decimal& credit) {
    days_[key].push_back({day, debit - credit});
    sorted_ = false;
  }

  // Debits minus credits of the key's days from `from` to `to`; none when the key has no day there.
  [[nodiscard]] std::optional<db::Decimal> movement(const Key& key, db::Date from, db::Date to) const {
    sort();
    const auto found = days_.find(key);
    if (found == days_.end()) return std::nullopt;
    const std::vector<Day>& days = found->second;
    auto day = std::ranges::lower_bound(days, from, {}, &Day::date);
    if (day == days.end() || day->date > to) return std::nullopt;
    db::Decimal sum;
    for (; day != days.end() && day->date <= to; ++day) sum += day->movement;
    return sum;
  }

  // Every key, in key order.
  template <class Visit>
  void forEachKey(Visit visit) const {
    for (const auto& [key, days] : days_) visit(key);
  }

 private:
  struct Day {
    db::Date date;
    db::Decimal movement;
  };
  void sort() const {
    if (sorted_) return;
    for (auto& [key, days] : days_) std::ranges::stable_sort(days, {}, &Day::date);
    sorted_ = true;
  }

  mutable std::map<Key, std::vector<Day>> days_;
  mutable bool sorted_ = true;
};

}  // namespace apuracao::sped::ecf
