// Statement text joined from pieces: the tax book's table and column names
// (constants of TaxBook) between fixed SQL.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace apuracao::assessment {

inline std::string sqlText(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) joined.append(part);
  return joined;
}

}  // namespace apuracao::assessment
