// I100: every cost centre, dated at the period's start.
#pragma once

#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

void writeI100(const EcdContext& context);

}  // namespace apuracao::sped::ecd
