// I075: the standard histories of the entries of the period (and of the
// assessment's late entries). A history flagged ENVIA_NUM_LANC_ECD is sent per
// entry item, with a description composed from the entry.
//
// Histories come from a small map read first; one pass over the period's
// entries (not their items) finds the histories sent once that are in use;
// the items of the histories sent per item are read in item order, from the
// items table in its own order where the engine lets a statement choose that
// plan and the items lie close together, else sorted. The layout's choices
// (late entries, item histories) are read in writeI075 and readHistories.
// The group reads no value list, so it can run on a connection of its own
// (RecordGroups.h).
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
