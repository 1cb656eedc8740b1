// I150 per month of the period, each followed by the balances of its moving
// analytic accounts (I155).
#pragma once

#include <utility>
#include <vector>

#include "platform/db/Date.h"
#include "sped/ecd/AccountAggregate.h"
#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

// The months of I150: the first starts on the period's first day, the others on
// the first day of each month from February to December of that year that lies
// in the period; a month ends on its last day, or on the period's last day when
// that falls earlier in a month of the same number. Chronological.
std::vector<std::pair<db::Date, db::Date>> balanceMonths(db::Date initialDate, db::Date finalDate);

// `period` is the aggregate of the book's period, whose openings the first month shares.
void writeI150(const EcdContext& context, const AccountAggregate& period);

}  // namespace apuracao::sped::ecd
