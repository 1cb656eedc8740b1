// Upper case of UTF-8 text as Portuguese names need it.
#pragma once

#include <string>
#include <string_view>

namespace apuracao::data {

// Upper case of UTF-8 text as Portuguese names need it: ASCII letters and the
// accented letters of Latin-1 ("Indústria" → "INDÚSTRIA"); every other
// character is kept.
std::string upperText(std::string_view utf8);

}  // namespace apuracao::data
