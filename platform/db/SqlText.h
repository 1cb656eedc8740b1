// Statement text joined from pieces: table and column names that a caller's
// description holds (a tax book's tables, say) between fixed SQL.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace apuracao::db {

inline std::string sqlText(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) joined.append(part);
  return joined;
}

}  // namespace apuracao::db
