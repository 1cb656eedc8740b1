// Block K, the consolidated statements, written only for a consolidated
// bookkeeping: K001, the consolidation period (K030), the consolidated
// companies (K100), the consolidated chart with the accounts each chart
// account gathers (K200, K210), and K990. The balances (K300 to K315) have
// their own file.
#pragma once

#include "sped/ecd/AccountSelection.h"
#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

// The companies of block K (K100 EMP_COD, K210 COD_EMP, K310 EMP_COD_PARTE,
// K315 EMP_COD_CONTRA) are codes of exactly four digits in the layout.
inline constexpr std::size_t kCompanyCodeDigits = 4;

// K001: IND_DAD 0 when the assessment names a consolidated company, else 1.
void writeK001(const EcdContext& context);
// K030 and, after it, K100 and K200 with K210; nothing unless the assessment's
// ESCRITURACAO_CONSOLIDADA is 1.
void writeK030(const EcdContext& context, const AccountSelection& selection);
void writeK990(const EcdContext& context);

}  // namespace apuracao::sped::ecd
