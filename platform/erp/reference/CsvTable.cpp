/*
 * Turns the text of a CSV reference file into a header and data rows. parse walks the text one
 * character at a time, tracking whether it is inside quotes and whether a field has begun. The
 * constructor takes the first record as the header and requires every later record to have exactly
 * as many fields. at finds a column by a linear search of the header on every call. Each error at
 * any stage is a std::runtime_error that starts with the table's name.
 */
#include "platform/erp/reference/CsvTable.h"

#include <stdexcept>

namespace apuracao::erp {
namespace {

// Splits the text into records of fields; a quoted field may hold commas and line breaks.
std::vector<std::vector<std::string>> parse(std::string_view name, std::string_view text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  bool fieldStarted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      // A quote may open a field only while the field is still empty, so text such as ab"c throws.
      if (!field.empty()) throw std::runtime_error(std::string(name) + ": quote inside an unquoted field");
      quoted = true;
      fieldStarted = true;
    } else if (c == ',') {
      record.push_back(std::move(field));
      field.clear();
      fieldStarted = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // A line with nothing on it makes no record. A line holding only "," still yields a record
      // of two empty fields, because the comma marked a field as started.
      if (fieldStarted || !field.empty() || !record.empty()) {
        record.push_back(std::move(field));
        records.push_back(std::move(record));
      }
      record.clear();
      field.clear();
      fieldStarted = false;
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  if (quoted) throw std::runtime_error(std::string(name) + ": unterminated quoted field");
  // The last record needs no trailing line break; it is flushed here.
  if (fieldStarted || !field.empty() || !record.empty()) {
    record.push_back(std::move(field));
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace

CsvTable::CsvTable(std::string_view name, std::string_view text) : name_(name) {
  auto records = parse(name, text);
  if (records.empty()) throw std::runtime_error(name_ + ": no header");
  header_ = std::move(records.front());
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (records[i].size() != header_.size())
      throw std::runtime_error(name_ + ": row " + std::to_string(i + 1) + " has " +
                               std::to_string(records[i].size()) + " fields, the header " +
                               std::to_string(header_.size()));
    rows_.push_back(std::move(records[i]));
  }
}

// Every call scans the header again. A row past the end makes rows_.at throw std::out_of_range,
// not runtime_error.
const std::string& CsvTable::at(std::size_t row, std::string_view column) const {
  for (std::size_t c = 0; c < header_.size(); ++c)
    if (header_[c] == column) return rows_.at(row)[c];
  throw std::runtime_error(name_ + ": no column " + std::string(column));
}

}  // namespace apuracao::erp
