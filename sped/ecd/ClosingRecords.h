// I350 per closing of the period, each followed by the balances of the
// result accounts it closed, read just before the closing entries (I355).
#pragma once

#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

void writeI350(const EcdContext& context);

}  // namespace apuracao::sped::ecd
