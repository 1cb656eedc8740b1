// Small text helpers every layer reads its inputs with.
#pragma once

#include <string_view>

namespace apuracao::db {

// The text without the given characters at either end (blanks, tabs and line
// breaks unless told otherwise).
constexpr std::string_view trimmed(std::string_view text, std::string_view blanks = " \t\r\n") {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace apuracao::db
