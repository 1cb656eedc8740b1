// The assessment's values that decide which ECF records and periods a run
// writes: its company and period and its tax-regime parameters, read once
// from its APURACAO_CONTABIL row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/Date.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecf {

struct EcfAssessment {
  std::int64_t id = 0;
  std::int64_t company = 0;
  db::Date initialDate;
  db::Date finalDate;
  int taxationForm = 0;             // ECF_FORMA_TRIBUTACAO; 0 when null
  std::string assessmentForm;       // ECF_FORMA_APURACAO: "T" quarterly, "A" annual
  std::optional<std::string> reductionBalances;  // ECF_MES_BAL_RED ("B": monthly reduction balances)
  std::string periodTaxation;       // ECF_FORMA_TRIB_PER: "R" and "E" bring the LALUR and LACS records
  std::string presumedBookkeeping;  // ECF_TIP_ESC_PRE: "C" full bookkeeping under presumed profit
  std::string justification;        // ECF_JUSTITICATIVA_DIFERENCA, trimmed

  // Full bookkeeping: taxation forms 1 to 4, or 5, 7, 8 or 9 with TIP_ESC_PRE "C".
  [[nodiscard]] bool keepsBooks() const;
  // Tax periods are quarters: quarterly, or annual under taxation form 2.
  [[nodiscard]] bool quarterly() const;
  [[nodiscard]] bool annual() const { return assessmentForm == "A"; }
  // LALUR and LACS records and L210: FORMA_TRIB_PER "R" or "E".
  [[nodiscard]] bool writesTaxBooks() const { return periodTaxation == "R" || periodTaxation == "E"; }
};

// The row of `assessmentId`; throws std::runtime_error naming it when there is
// none or when it has no period.
EcfAssessment readEcfAssessment(db::Connection& connection, std::int64_t assessmentId);

}  // namespace apuracao::sped::ecf
