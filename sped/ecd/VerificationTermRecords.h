// J801, the verification-term document of a substitute bookkeeping: the
// document's name, the reason of the substitution, an empty hash, the whole
// document text and the marker "J801FIM". The text keeps its own line breaks,
// so the record spans several physical lines while it counts as one record.
#pragma once

#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

// Nothing unless the assessment's ECD_FINALIDADE_ESCRITURACAO is 1.
void writeJ801(const EcdContext& context);

}  // namespace apuracao::sped::ecd
