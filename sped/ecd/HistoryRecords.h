// I075: the standard histories of the entries of the period (and of the
// assessment's late entries). A history flagged ENVIA_NUM_LANC_ECD is sent per
// entry item, with a description composed from the entry.
#pragma once

#include <string>

#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

void writeI075(const EcdContext& context);

// SQL text of the description composed from an entry item: history, document,
// entry complement and item complement (aliases h: HISTORICO, l:
// LANCAMENTO_CONTABIL, i: ITEM_LANCAMENTO_CONTABIL), with "<", ">" and line
// breaks stripped from the entry complement when `cleanEntryComplement` (the
// rule I075 applies, in C++, to the same parts); the ledger lines of I550 take
// it as stored. Null parts count as empty, as the ERP's string concatenation
// treats them.
std::string composedHistorySql(bool cleanEntryComplement);

}  // namespace apuracao::sped::ecd
