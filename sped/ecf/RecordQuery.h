// The statements of the ECF records that are rows of the database, as their
// query-row writer reads them: the record's fields in layout order (the code
// first), the end marker, then any column the run reads but does not write.
//
// A field is a select expression with the layouts that have it, so a layout
// that adds, drops or moves a field is a line of the record's description,
// never a second statement. Dates leave the statement as DDMMYYYY text in
// the form both engines give (`spedDateSql`).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sped/ecf/EcfLayout.h"

namespace apuracao::sped::ecf {

struct RecordField {
  std::string sql;           // the select expression; a blank (' ') for a field the module leaves empty
  int firstLayout = 1;       // the first layout that has it
  int lastLayout = 99;       // the last one

  [[nodiscard]] bool in(const EcfLayout& layout) const {
    return layout.number >= firstLayout && layout.number <= lastLayout;
  }
};

// "SELECT f1, f2, …, '#FIM#' FIM" + `rest` (extra columns, FROM, WHERE, ORDER BY),
// with the fields the layout has.
std::string recordStatement(std::span<const RecordField> fields, const EcfLayout& layout, std::string_view rest);

// How many of the fields the layout has: the explicit column count of a record
// written without its end marker (block M).
int recordFieldCount(std::span<const RecordField> fields, const EcfLayout& layout);

// A DATE column or expression as DDMMYYYY text (null stays null).
std::string spedDateSql(std::string_view dateExpression);

}  // namespace apuracao::sped::ecf
