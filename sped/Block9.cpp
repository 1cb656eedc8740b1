/*
 * Writes the whole of block 9 from the writer's per-code counters, so every other block must
 * already be written. It emits 9001 first, then one 9900 row per listed code with lines, plus rows
 * for 9900, 9990 and 9999, and finally the 9990 and 9999 totals, which are taken from the writer's
 * line counts.
 */
#include "sped/Block9.h"

#include <utility>
#include <vector>

namespace apuracao::sped {

Block9Totals writeBlock9(SpedWriter& writer, std::span<const std::string_view> recordList, int empty9900Fields,
                         std::string_view count9900Placeholder) {
  writer.write("9001", 0);

  std::vector<std::pair<std::string_view, std::int64_t>> rows;
  rows.reserve(recordList.size() + 3);
  for (std::string_view code : recordList)
    if (std::int64_t count = writer.recordCount(code); count > 0) rows.emplace_back(code, count);
  // The three rows block 9 always adds are counted in: five listed codes with lines give 5 + 3 =
  // 8.
  const auto lines9900 = static_cast<std::int64_t>(rows.size()) + 3;
  rows.emplace_back("9900", lines9900);
  rows.emplace_back("9990", 1);
  rows.emplace_back("9999", 1);

  for (const auto& [code, count] : rows) {
    writer.begin("9900").field(code);
    if (code == "9900" && !count9900Placeholder.empty())
      writer.field(count9900Placeholder);
    else
      writer.field(count);
    for (int i = 0; i < empty9900Fields; ++i) writer.emptyField();
    writer.end();
  }

  Block9Totals totals;
  totals.lines9900 = lines9900;
  // blockLines('9') counts 9001 and every 9900 row written so far; 9990 and 9999 are not yet
  // written.
  totals.blockLines = writer.blockLines('9') + 2;  // 9990 and 9999 themselves
  writer.write("9990", totals.blockLines);
  // totalLines() already includes the 9990 line just written; the + 1 counts 9999 itself.
  totals.fileLines = writer.totalLines() + 1;
  writer.write("9999", totals.fileLines);
  return totals;
}

}  // namespace apuracao::sped
