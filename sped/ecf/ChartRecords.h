// Block J of the ECF: the chart of accounts that moved in the period (J050),
// each analytic account's referential accounts (J051), the cost centres
// (J100), with its opening and closing records. Only under full bookkeeping;
// without a J050 line J001 says the block has no data.
#pragma once

namespace apuracao::sped::ecf {

struct EcfContext;

void writeBlockJ(const EcfContext& context);

}  // namespace apuracao::sped::ecf
