// The account pre-pass, run between I030 and I050 (no line is written):
//   value list 5 ← the parents of the K200 accounts, twice (the second round
//                  sees the parents the first one added, reaching two more levels);
//   value lists 20, 21 ← the result balances of every closing period (the
//                  server's SALDO_CONTA_DRE), and list 5 ← the J150 accounts;
//   value list 6 ← the parents of the I050 accounts, twice.
#pragma once

#include "sped/ecd/AccountSelection.h"
#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

void runAccountPrePass(const EcdContext& context, const AccountSelection& selection);

// The result-balance procedure of one closing period, as the run calls it.
void callResultBalances(db::Connection& connection, db::Date start, db::Date end, std::int64_t company);

}  // namespace apuracao::sped::ecd
