// A record whose values the run works out itself rather than reads as a query
// row (L100, L300): its fields after the record code in layout order, each with
// the layouts that have it, so that a layout that adds or drops a field is a
// line of the record's description, as RecordField is for the query rows.
#pragma once

#include <span>
#include <string_view>

#include "sped/SpedWriter.h"
#include "sped/ecf/EcfLayout.h"

namespace apuracao::sped::ecf {

template <class Line>
struct ComputedField {
  void (*write)(SpedWriter& writer, const Line& line);  // writes exactly one field
  int firstLayout = 1;
  int lastLayout = 99;
};

template <class Line>
void writeComputedRecord(SpedWriter& writer, const EcfLayout& layout, std::string_view code,
                         std::span<const ComputedField<Line>> fields, const Line& line) {
  writer.begin(code);
  for (const ComputedField<Line>& field : fields)
    if (layout.number >= field.firstLayout && layout.number <= field.lastLayout) field.write(writer, line);
  writer.end();
}

}  // namespace apuracao::sped::ecf
