// The ECF's query-row writer: the current row of a query becomes one line.
//
// A record's query lists its fields in layout order, the record code first,
// then a column holding "#FIM#" (the end marker), then whatever the run reads
// but does not write. `count` picks the columns: the first `count`, or, when
// 0 or less, those before the first column whose text is "#FIM#".
//
// Modes:
//   1   a SPED line: the separator first, every value trimmed and followed by
//       the separator (the run's mode for every ECF record);
//   9   values trimmed, each followed by the separator, none before the first;
//   0   values as they are; with a positive count the last one has no
//       separator after it;
//   any other: values as they are, each followed by the separator.
// Trimming needs a separator that is not blank. Values take their SPED field
// text (null empty, numbers in the general form) and are cleaned of the
// separator bar, line breaks and control characters by the line writer. A
// mode-1 line with "|" is a record of the writer (counted under its code);
// every other form is a plain line of the file.
#pragma once

#include <span>
#include <string_view>

#include "platform/db/Value.h"

namespace apuracao::db {
class Query;
}

namespace apuracao::sped {
class SpedWriter;
}

namespace apuracao::sped::ecf {

inline constexpr std::string_view kEndMarker = "#FIM#";

// Throws std::out_of_range when the row has fewer columns than asked, or,
// in end-marker mode, no end marker.
void GravaLinhaSPED(std::span<const db::Value> row, int count, std::string_view separator, int mode,
                    SpedWriter& file);
void GravaLinhaSPED(const db::Query& query, int count, std::string_view separator, int mode, SpedWriter& file);

}  // namespace apuracao::sped::ecf
