// The consolidated balances of block K: per analytic account of groups 1 to 4
// and elimination type, the aggregated balance, the eliminated value and the
// consolidated value (K300), each followed by the account's eliminations
// (K310) and, under each of them, the eliminations of the same participating
// company with their counter-accounts and inverted indicators (K315).
//
// Aggregated balance = the account's balance at the period's end over the
// branches of value list 3, plus the balances of the other companies'
// accounts linked to it over the branches of value list 4. Consolidated
// value = aggregated − eliminated, a credit elimination counting negative.
// Amounts are written with exactly two decimals. An account stays when its
// consolidated value is not zero, or when it is the counter-account of an
// elimination.
#pragma once

#include "sped/ecd/AccountAggregate.h"
#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

// `period` is the aggregate of the whole period over value list 3.
void writeK300(const EcdContext& context, const AccountAggregate& period);

}  // namespace apuracao::sped::ecd
