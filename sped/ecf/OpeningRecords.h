// Block 0 of the ECF: the opening (0000, 0001), the tax parameters (0010,
// 0020, 0021), the taxpayer's identification (0030, 0035), the signatories
// (0930) and its closing record (0990). Every line is a query row.
#pragma once

#include <string>

#include "sped/ecf/EcfAssessment.h"

namespace apuracao::sped::ecf {

struct EcfContext;

void writeBlock0(const EcfContext& context);

// 0010's FORMA_TRIB_PER: one character per quarter, the assessment's letter
// for each quarter that shares a month with the period, else "0".
std::string quarterlyTaxation(const EcfAssessment& assessment);
// 0010's MES_BAL_RED: one character per month, the assessment's letter for the
// months of the period, else "0"; empty when the assessment has none.
std::string monthlyReductionBalances(const EcfAssessment& assessment);

}  // namespace apuracao::sped::ecf
