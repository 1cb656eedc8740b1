// K915 and K935: the assessment's justification of the differences between
// the ECF's balances and the ECD's, repeated for every K155 line (K915) and
// every K355 line (K935) of every period, all K915 lines first. The expected
// (ECD) values are left empty; the ECF's own are the K155/K355 values.
#pragma once

#include <span>

#include "sped/ecf/BalanceRecords.h"

namespace apuracao::sped::ecf {

void writeJustifications(const EcfContext& context, std::span<const PeriodBalances> periods);

}  // namespace apuracao::sped::ecf
