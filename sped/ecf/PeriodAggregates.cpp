/*
 * Finds or builds the account aggregate of a date range, reusing earlier ones.
 */
#include "sped/ecf/PeriodAggregates.h"

#include "sped/ecf/EcfContext.h"

namespace apuracao::sped::ecf {

const ecd::AccountAggregate& PeriodAggregates::of(db::Date from, db::Date to) {
  const ecd::AccountAggregate* longest = nullptr;
  for (const ecd::AccountAggregate& aggregate : computed_) {
    if (aggregate.from() != from) continue;
    if (aggregate.to() == to) return aggregate;
    if (aggregate.to() < to && (longest == nullptr || longest->to() < aggregate.to())) longest = &aggregate;
  }
  // Asked for January to April while January to March is computed, only April's days are read; the
  // deque keeps returned references valid as it grows.
  if (longest != nullptr) return computed_.emplace_back(longest->extendedTo(connection_, to));
  return computed_.emplace_back(ecd::AccountAggregate::compute(connection_, chart_, from, to, kBranchList));
}

}  // namespace apuracao::sped::ecf
