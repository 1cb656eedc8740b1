// An ECD layout version as the one run reads it: what differs from one
// published layout to the next, and nothing else.
//
// A layout names its version text (I010 COD_VER_LC and the detail window's
// version label), the window that runs it (class, caption, what the detail
// window hands over), the first period it accepts, its record list (block 9's
// order and which optional records and blocks are written), how the line
// counts are put into the finished file, the rows it leaves out, and its own
// checks. Record writers that differ by a field ask `since(...)`; a record the
// list lacks is not written. Adding a layout means adding a description here,
// never a copy of the writers or of the window. EcdLayout.cpp says, beside
// each description, which published layout its field lists follow.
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
  // The 9900 line of "9900" holds a placeholder until the counts are put in.
  bool placeholderIn9900 = false;
  bool wrapsErrors = true;              // failures while writing carry the run's own caption
  bool requiresAccountantName = false;  // book types R and B need the fiscal year's accountant

  // Rows. The assessment's late entries (I050, I075, I200 and I250, the
  // reason in HIST) take part.
  bool lateEntries = true;
  // A history with ENVIA_NUM_LANC_ECD gives I075 and COD_HIST_PAD the item's
  // number and the composed description instead of its own code.
  bool itemHistories = true;
  // J150's start values come from the previous closing's end values (the
  // previous-period table) rather than from the closing's own start balances.
  bool previousPeriodTable = true;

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
