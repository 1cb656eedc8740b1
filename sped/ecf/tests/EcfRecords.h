// Reading an ECF file's lines back by block and by tax period.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sped/ecd/tests/SpedLineChecks.h"

namespace apuracao::sped::ecf::testing {

// The lines of one block (its opening and closing records included).
inline std::vector<std::string> blockOf(const std::vector<std::string>& lines, char block) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.size() > 1 && line[1] == block) found.push_back(line);
  return found;
}

// The records of the block of `periodRecord` (K030, L030 or M030) under each of
// its periods, by PER_APUR, without the period records and the closing record.
inline std::map<std::string, std::vector<std::string>> recordsByPeriod(const std::vector<std::string>& lines,
                                                                      const std::string& periodRecord) {
  std::map<std::string, std::vector<std::string>> periods;
  std::vector<std::string>* current = nullptr;
  for (const std::string& line : blockOf(lines, periodRecord[0])) {
    const auto fields = ecd::testing::fieldsOf(line);
    if (fields[0] == periodRecord)
      current = &periods[fields.at(3)];
    else if (current != nullptr && !fields[0].ends_with("990"))
      current->push_back(line);
  }
  return periods;
}

}  // namespace apuracao::sped::ecf::testing
