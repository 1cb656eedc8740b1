// What the checker reports: one finding per broken rule, at the line of the
// record that breaks it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sped/check/tables/LayoutTables.h"

namespace apuracao::sped::check {

struct Finding {
  std::int64_t line = 0;  // physical line (1-based) on which the record starts; 0: the file as a whole
  std::string rule;       // "field-size", "9900", "balance", ...
  std::string detail;     // what is wrong, naming the record and field
};

struct CheckReport {
  std::optional<SpedKind> kind;  // from 0000 (or as asked); none when the file says neither
  std::string version;           // the layout version the file names ("9.00", "0011")
  std::string basis;             // where the layout's table came from; empty when the version is unknown
  std::int64_t records = 0;
  std::int64_t findingCount = 0;  // every finding, also those beyond `findings`
  std::vector<Finding> findings;  // the first CheckOptions::keptFindings, in line order

  [[nodiscard]] bool passed() const { return findingCount == 0; }
};

// "ECD layout 9.00: 1234 records, 0 errors" (the summary line of `apuracao check`).
std::string summaryLine(const CheckReport& report);
// "17: field-size: I050 COD_NAT has 3 characters, the layout allows 2".
std::string findingLine(const Finding& finding);

}  // namespace apuracao::sped::check
