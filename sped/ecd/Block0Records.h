// Block 0 of the ECD: opening (0000), block opening (0001), other registrations
// of the company (0007) and the block's closing record (0990).
#pragma once

#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

// 0000 from the assessment, its company and the company's postal code and city
// (all three required: a company without them gives no line). Returns whether
// the bookkeeping is consolidated (IND_ESC_CONS "S"), which decides block K.
bool write0000(const EcdContext& context);
void write0001(const EcdContext& context);
void write0007(const EcdContext& context);
void write0990(const EcdContext& context);

}  // namespace apuracao::sped::ecd
