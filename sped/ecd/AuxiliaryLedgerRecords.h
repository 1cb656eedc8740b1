// The auxiliary ledger of book type "Z": font size (I500), the ten field
// definitions (I510), and per account its items with a running balance (I550)
// and its totals with the closing balance (I555).
#pragma once

#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

void writeI500(const EcdContext& context);

}  // namespace apuracao::sped::ecd
