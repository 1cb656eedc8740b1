// The ECD's fixed record list of block 9 (layout 9.00): the order of the 9900
// lines, one per code written at least once.
#pragma once

#include <array>
#include <string_view>

namespace apuracao::sped::ecd {

inline constexpr std::array<std::string_view, 46> kEcdRecordList = {
    "0000", "0001", "0007", "0990", "I001", "I010", "I012", "I015", "I030", "I050", "I051", "I052",
    "I075", "I100", "I150", "I155", "I200", "I250", "I300", "I310", "I350", "I355", "I500", "I510",
    "I550", "I555", "I990", "J001", "J005", "J100", "J150", "J801", "J900", "J930", "J932", "J990",
    "K001", "K030", "K100", "K200", "K210", "K300", "K310", "K315", "K990", "9001",
};

}  // namespace apuracao::sped::ecd
