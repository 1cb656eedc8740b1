// I300 per day with balances in the period, each followed by the debits and
// credits of that day per analytic account (I310), for book type "B".
//
// Two ordered streams are merged: the days (of any company, as the ERP keeps
// them) and the company's daily totals per account.
#pragma once

#include "sped/ecd/AccountAggregate.h"
#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

void writeI300(const EcdContext& context, const AccountAggregate& periodAggregate);

}  // namespace apuracao::sped::ecd
