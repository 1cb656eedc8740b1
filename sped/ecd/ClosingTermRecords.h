// The end of block J: the closing term (J900, whose line count waits for the
// substitution pass), the signatories (J930), the signer of the verification
// term of a substitute bookkeeping (J932), and the block's closing record.
//
// J930 lists the accountant and the attorney (each when named), then the term
// signer when the bookkeeping is a substitute one; a signatory whose
// qualification key has no row in V_ECF_COD_QUALIFICACAO is left out.
#pragma once

#include <cstdint>
#include <string_view>

#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

// The placeholder the substitution pass replaces by the file's line count.
inline constexpr std::string_view kJ900Placeholder = "QTD_LIN_J900";

// Returns the physical line of J900 (0 when the company has no row).
std::int64_t writeJ900(const EcdContext& context);
void writeJ930(const EcdContext& context);
void writeJ932(const EcdContext& context);
void writeJ990(const EcdContext& context);

}  // namespace apuracao::sped::ecd
