/*
 * Turns one query row into one file line. columnsToWrite settles how many leading columns count; a
 * mode-1 row with "|" then goes to the writer as a record, while every other mode is assembled
 * here as a plain line.
 */
#include "sped/ecf/QueryRowWriter.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "sped/SpedFormat.h"
#include "sped/SpedWriter.h"

namespace apuracao::sped::ecf {
namespace {

// How many leading columns the line takes.
std::size_t columnsToWrite(std::span<const db::Value> row, int count) {
  if (count > 0) {
    // Asking for more columns than the row has throws instead of writing a short line.
    if (static_cast<std::size_t>(count) > row.size())
      throw std::out_of_range("a record row has " + std::to_string(row.size()) + " columns, " +
                              std::to_string(count) + " asked for");
    return static_cast<std::size_t>(count);
  }
  for (std::size_t i = 0; i < row.size(); ++i)
    if (fieldText(row[i]) == kEndMarker) return i;
  const std::string code = row.empty() ? std::string() : fieldText(row.front());
  throw std::out_of_range("the row of record " + code + " has no end marker column");
}

}  // namespace

void GravaLinhaSPED(std::span<const db::Value> row, int count, std::string_view separator, int mode,
                    SpedWriter& file) {
  const std::size_t columns = columnsToWrite(row, count);
  if (mode == 1 && separator == "|") {
    // The writer trims a record's values when it is made for the ECF.
    if (!file.trimsValues()) throw std::logic_error("the ECF's records need a writer that trims their values");
    if (columns == 0) throw std::out_of_range("a record row without its code");
    // The first column becomes the record code and the rest, up to the count, its values: a row
    // "0035", "X", " ", "#FIM#" gives code 0035 with two values.
    file.writeValues(fieldText(row.front()), row.subspan(1, columns - 1));
    return;
  }
  const bool trim = !trimmed(separator).empty() && (mode == 1 || mode == 9);
  std::string line(mode == 1 ? separator : std::string_view());
  for (std::size_t i = 0; i < columns; ++i) {
    const std::string text = cleanedText(fieldText(row[i]));
    line += trim ? trimmed(text) : std::string_view(text);
    // Only mode 0 with a positive count drops the last separator, giving "a;b" instead of "a;b;".
    if (!(mode == 0 && count > 0 && i + 1 == columns)) line += separator;
  }
  file.writeLine(line);
}

void GravaLinhaSPED(const db::Query& query, int count, std::string_view separator, int mode, SpedWriter& file) {
  const std::vector<db::Value> row = query.row();
  GravaLinhaSPED(row, count, separator, mode, file);
}

}  // namespace apuracao::sped::ecf
