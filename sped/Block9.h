// Block 9, the file's closing block: 9001, one 9900 per record code written,
// 9990 and 9999.
//
// The 9900 lines follow the layout's fixed record list (given by the caller:
// the ECD and the ECF each have their own), one per code whose counter is above
// zero, then the three rows that block 9 always adds: "9900" (the number of
// 9900 lines, this one included), "9990" 1 and "9999" 1. The list should end
// with 9001, which is written before the 9900 lines and so is counted, and
// must not hold 9900, 9990 or 9999, which block 9 adds itself.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "sped/SpedWriter.h"

namespace apuracao::sped {

struct Block9Totals {
  std::int64_t lines9900 = 0;   // the count that 9900 "9900" reports
  std::int64_t blockLines = 0;  // 9990
  std::int64_t fileLines = 0;   // 9999
};

// Writes the whole of block 9 after every other block. `empty9900Fields` is the
// number of always-empty fields that close each 9900 line (the ECF has two,
// VERSAO and ID_TAB_DIN; the ECD none). A `count9900Placeholder` stands in the
// 9900 line of "9900" for its count, which the substitution pass puts in
// (the earlier ECD layouts); the totals are the same either way.
Block9Totals writeBlock9(SpedWriter& writer, std::span<const std::string_view> recordList, int empty9900Fields = 0,
                         std::string_view count9900Placeholder = {});

}  // namespace apuracao::sped
