// What the ECD and ECF layout descriptions share: finding a layout by its
// version text, and asking its record list for a record.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

namespace apuracao::sped {

inline bool listsRecord(std::span<const std::string_view> recordList, std::string_view record) {
  return std::ranges::find(recordList, record) != recordList.end();
}

// The layout whose `version` is the text; none when the list has none.
template <class Layout>
const Layout* findLayout(std::span<const Layout* const> layouts, std::string_view version) {
  const auto found = std::ranges::find(layouts, version, &Layout::version);
  return found == layouts.end() ? nullptr : *found;
}

}  // namespace apuracao::sped
