// Block K of the ECF: per tax period (K030) the balances of the analytic
// balance-sheet accounts (K155) with their referential mapping (K156), and
// the result accounts' movement before the closing (K355) with theirs (K356);
// then, when the assessment justifies differences with the ECD, the K915 and
// K935 lines of every period (JustificationRecords.h); then K990.
#pragma once

#include <string>
#include <vector>

#include "platform/db/Decimal.h"

namespace apuracao::sped::ecf {

struct EcfContext;

// A K155 line's values, which K915 repeats.
struct BalanceLine {
  std::string account;  // COD_CTA
  db::Decimal opening;
  db::Decimal debit;
  db::Decimal credit;
  db::Decimal final;
};

// A K355 line's values, which K935 repeats.
struct ResultLine {
  std::string account;
  db::Decimal movement;  // debits minus credits
};

struct PeriodBalances {
  std::string period;  // PER_APUR
  std::vector<BalanceLine> balances;
  std::vector<ResultLine> results;
};

void writeBlockK(const EcfContext& context);

}  // namespace apuracao::sped::ecf
