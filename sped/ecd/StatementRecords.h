// The financial statements of block J: the block opening (J001) and, per
// closing period of the J005 query, the period (J005), its balance sheet
// (J100) and its income statement (J150).
//
// The closing of the year before, when there is one, is period 1: it writes
// nothing, but its J150 end balances are the start balances of the first
// written closing. Start balances of J150 (period counter i, QTDE_LINHA n):
//   i = 1            the row's own start balance when n > 2, else its end balance
//   i > 1            the end balance of the same classification in period i − 1,
//                    or the row's own end balance when it had none
// The previous-period table that carries those end balances lives for one call.
#pragma once

#include "sped/ecd/AccountAggregate.h"
#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

void writeJ001(const EcdContext& context);
// J005 with its J100 and J150 lines for every closing period; nothing when the
// period has no closing. `bookPeriod` is the aggregate of the book's period
// over value list 3 (reused for a fiscal year of the same dates).
void writeJ005(const EcdContext& context, const AccountAggregate& bookPeriod);

}  // namespace apuracao::sped::ecd
