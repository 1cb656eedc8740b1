// An ECD layout version as the one run reads it: what differs from one
// published layout to the next, and nothing else.
//
// A layout names its version text (I010 COD_VER_LC and the detail window's
// version label), the window that runs it (class, caption, what the detail
// window hands over), the first period it accepts, its record list (block 9's
// order and which optional records and blocks are written), how the line
// counts are put into the finished file, and its own checks. Record writers
// that differ by a field ask `since(...)`; a record the list lacks is not
// written. Adding a layout means adding a description here, never a copy of
// the writers or of the window.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/db/Date.h"

namespace apuracao::sped::ecd {

// What the assessment detail window hands the layout's window, beyond the
// company, dates and target that every layout receives.
enum class EcdHandOver {
  Basic,        // company, dates, target: locked
  WithPurpose,  // the above and the purpose (0 or 1), left editable
  Assessment,   // the above, the purpose locked, the SCP indicator, SCP code and replaced hash
};

// Where the three line counts go once the file is written.
enum class EcdCountPlacement {
  OnTheirLines,   // each placeholder on the line of its record (I030, J900, I990)
  Anywhere,       // every placeholder wherever it occurs, on every line
};

struct EcdLayout {
  std::string_view version;   // "9.00"
  int number = 0;             // 9: the order of the layouts, for field gates
  std::string_view windowClass;
  std::string_view caption;
  EcdHandOver handOver = EcdHandOver::Assessment;
  std::optional<db::Date> firstAcceptedDate;  // none: any period
  std::span<const std::string_view> recordList;
  EcdCountPlacement countPlacement = EcdCountPlacement::OnTheirLines;
  bool wrapsErrors = true;              // failures while writing carry the run's own caption
  bool requiresAccountantName = false;  // book types R and B need the fiscal year's accountant

  // Whether the layout has this record (optional records and blocks are written only then).
  [[nodiscard]] bool has(std::string_view record) const;
  // Whether the layout is this number or a later one (a field that a layout added).
  [[nodiscard]] bool since(int layoutNumber) const { return number >= layoutNumber; }
};

// The layout of a version text as the database names it ("9.00"); none for a
// version the module has no generator for.
const EcdLayout* findEcdLayout(std::string_view version);
// The same; throws std::invalid_argument naming the version when there is none.
const EcdLayout& ecdLayout(std::string_view version);

// Every layout the module writes, oldest first.
std::span<const EcdLayout* const> ecdLayouts();

}  // namespace apuracao::sped::ecd
