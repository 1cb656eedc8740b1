// I200 per entry of the period (and per late entry of the assessment), each
// followed by its items (I250), for book types "G", "R" and "A".
//
// The stream costs about one read of the period's items: the query returns
// the items as stored, in entry order (date, document, entry, item), and
// everything else is looked up here: accounts in the chart, the branch in the
// run's branch set, histories and late entries' reasons in small maps read
// first. The assessment's late entries come from a second, small query merged
// in by the same order. The items of one entry are gathered (an entry is
// small) because I200 carries the sum of its debits before its items.
//
// The layout's choices are read in one place each: late entries (the second
// stream and HIST) in writeI200, COD_HIST_PAD in historyCodes, DT_LCTO_EXT in
// writeEntry. The stream reads no value list, so it can run on a connection
// of its own (RecordGroups.h).
#pragma once

#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

void writeI200(const EcdContext& context);

}  // namespace apuracao::sped::ecd
