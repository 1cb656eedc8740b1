// The closing day of a tax period, which K356 and (up to layout 6) L300 read:
// the end of the fiscal year of the period's first closing that is not
// cancelled, by the fiscal years' start and end. None without a closing.
#pragma once

#include <optional>

#include "platform/db/Date.h"
#include "sped/ecf/TaxPeriods.h"

namespace apuracao::sped::ecf {

struct EcfContext;

std::optional<db::Date> closingDay(const EcfContext& context, const TaxPeriod& period);

}  // namespace apuracao::sped::ecf
