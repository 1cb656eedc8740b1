// Case and blanks of the texts the session reads: parameter lines, names.
#pragma once

#include <string>
#include <string_view>

namespace apuracao::data {

// Upper case of UTF-8 text as Portuguese names need it: ASCII letters and the
// accented letters of Latin-1 ("Indústria" → "INDÚSTRIA"); every other
// character is kept.
std::string upperText(std::string_view utf8);

// The text without leading and trailing blanks, tabs and carriage returns.
std::string_view trimmed(std::string_view text);

}  // namespace apuracao::data
