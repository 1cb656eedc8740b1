// Edit masks of the toolkit ("99.999.999/9999-99;0;_": 0 and 9 digits, L and
// A letters, a and l optional, # a digit or sign, anything else a literal; the
// text holds no literals) as Qt input masks, and the raw text back out of
// what a masked line edit shows.
#pragma once

#include <QString>

#include <string_view>

namespace apuracao::qt {

// Qt's input mask for a toolkit mask; empty for an empty mask. Every position
// is optional, so a user may leave a field half typed as the toolkit allows.
QString qtInputMask(std::string_view toolkitMask);

// The characters typed into the mask's input positions (blanks left out).
QString rawFromMasked(std::string_view toolkitMask, const QString& displayed);

}  // namespace apuracao::qt
