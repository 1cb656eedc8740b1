// ECD layout 9.00: periods from 01/01/2014; blocks 0, I, J, K (for a
// consolidated bookkeeping, the 0000 record's IND_ESC_CONS "S") and 9; I010
// with "9.00".
#pragma once

#include "sped/ecd/EcdRun.h"

namespace apuracao::sped::ecd {

class EcdLayout90 : public EcdLayout {
 public:
  [[nodiscard]] std::optional<db::Date> firstAcceptedDate() const override { return db::Date(2014, 1, 1); }
  EcdPlaceholderLines writeBlocks(const EcdContext& context) override;
};

// The whole run of layout 9.00 for the window and the command line.
EcdResult generateEcd90(db::Connection& connection, const EcdParameters& parameters);

}  // namespace apuracao::sped::ecd
