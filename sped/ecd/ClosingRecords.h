// I350 per closing of the period, each followed by the balances of the
// result accounts it closed, read just before the closing entries (I355).
#pragma once

#include "sped/ecd/AccountAggregate.h"
#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

// `period` is the aggregate of the book's period, on which each closing day's openings are read.
void writeI350(const EcdContext& context, const AccountAggregate& period);

}  // namespace apuracao::sped::ecd
