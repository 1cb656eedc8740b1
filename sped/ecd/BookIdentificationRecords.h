// The first part of block I: block opening (I001), book type and layout
// (I010), book natures with their auxiliary accounts (I012, I015) and the
// opening term (I030, whose line count waits for the substitution pass).
#pragma once

#include <string_view>

#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

void writeI001(const EcdContext& context);
void writeI010(const EcdContext& context);  // COD_VER_LC: the layout's version
// I012 per checked box, each followed by its I015 lines; nothing for book type "G".
void writeI012(const EcdContext& context);
// The placeholder the substitution pass replaces by the file's line count.
inline constexpr std::string_view kI030Placeholder = "QTD_LIN_I030";
// Throws std::invalid_argument when the order number is not a number.
void writeI030(const EcdContext& context);

}  // namespace apuracao::sped::ecd
