// The chart of accounts of block I: I050 per selected account, each followed
// by its referential mappings (I051) and its aggregation code (I052).
#pragma once

#include "sped/ecd/AccountSelection.h"
#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

void writeI050(const EcdContext& context, const AccountSelection& selection);

}  // namespace apuracao::sped::ecd
