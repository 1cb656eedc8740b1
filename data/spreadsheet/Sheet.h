// One worksheet as the spreadsheet writers take it: a header row of captions
// and rows of typed cells, each with the number format it is shown with.
//
// Dates and date-times travel as day serials counted from 1899-12-30 (the
// spreadsheet's own epoch in its 1900 date system), so a reader sees a date,
// not a text that looks like one.
#pragma once

#include <string>
#include <vector>

namespace apuracao::data::spreadsheet {

enum class CellKind { Empty, Text, Number, Date };

struct Cell {
  CellKind kind = CellKind::Empty;
  std::string text;      // Text
  double number = 0;     // Number and Date (day serial, fraction = time of day)
  std::string format;    // spreadsheet number format ("#,##0.00", "dd/mm/yyyy"); empty: General

  static Cell empty() { return {}; }
  static Cell ofText(std::string text) { return {CellKind::Text, std::move(text), 0, {}}; }
  static Cell ofNumber(double number, std::string format) { return {CellKind::Number, {}, number, std::move(format)}; }
  static Cell ofDate(double serial, std::string format) { return {CellKind::Date, {}, serial, std::move(format)}; }
};

struct Sheet {
  std::string name = "Sheet1";
  std::vector<std::string> header;
  std::vector<std::vector<Cell>> rows;
};

// A display format of the screens ("dd/mm/yyyy hh:nn", "#,##0.00;-#,##0.00")
// as the spreadsheet writes it: the same pattern, with "nn" (minutes) as "mm".
std::string spreadsheetFormat(const std::string& displayFormat);

}  // namespace apuracao::data::spreadsheet
