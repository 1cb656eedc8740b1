/*
 * Assembles record statements from layout-gated fields, counts the fields a layout has, and
 * formats dates in SQL.
 */
#include "sped/ecf/RecordQuery.h"

#include <algorithm>

#include "sped/ecf/QueryRowWriter.h"

namespace apuracao::sped::ecf {

std::string recordStatement(std::span<const RecordField> fields, const EcfLayout& layout, std::string_view rest) {
  std::string sql = "SELECT ";
  for (const RecordField& field : fields) {
    if (!field.in(layout)) continue;
    sql += field.sql;
    sql += ", ";
  }
  // The end marker is appended even when no field is in the layout.
  sql += "'";
  sql += kEndMarker;
  sql += "' FIM ";
  sql += rest;
  return sql;
}

int recordFieldCount(std::span<const RecordField> fields, const EcfLayout& layout) {
  return static_cast<int>(std::ranges::count_if(fields, [&layout](const RecordField& f) { return f.in(layout); }));
}

std::string spedDateSql(std::string_view date) {
  // Both engines cast a date to "YYYY-MM-DD" text (the server session's date style is ISO).
  const std::string text = "CAST(" + std::string(date) + " AS VARCHAR(10))";
  // The text "YYYY-MM-DD" is reordered from characters 9-10, 6-7 and 1-4 into DDMMYYYY.
  return "(SUBSTR(" + text + ", 9, 2) || SUBSTR(" + text + ", 6, 2) || SUBSTR(" + text + ", 1, 4))";
}

}  // namespace apuracao::sped::ecf
