/*
 * Writes a Sheet to an .xlsx file through libxlsxwriter: a bold header in sheet row 0, then each
 * data row one row below its index, text cells as strings and number and date cells as numbers
 * with a number format. Number formats are created lazily, one per distinct pattern, and shared by
 * every cell using that pattern. Each library error, and a failed creation of the workbook or
 * worksheet, becomes a db::DbError naming the path.
 */
#include "data/spreadsheet/XlsxWriter.h"

#include <xlsxwriter.h>

#include <map>
#include <memory>
#include <string>

#include "platform/db/DbError.h"

namespace apuracao::data::spreadsheet {
namespace {

// Deleter for the exception paths: the close's return value is ignored there, so a throw in the
// middle of writing reports only its own error.
struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

[[noreturn]] void fail(const std::filesystem::path& path, lxw_error error) {
  throw db::DbError("Não foi possível gravar o arquivo " + path.string() + ": " + lxw_strerror(error));
}

void check(const std::filesystem::path& path, lxw_error error) {
  if (error != LXW_NO_ERROR) fail(path, error);
}

}  // namespace

void writeXlsx(const Sheet& sheet, const std::filesystem::path& path) {
  std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new(path.string().c_str()));
  if (!workbook) throw db::DbError("Não foi possível criar o arquivo " + path.string() + ".");
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook.get(), sheet.name.c_str());
  if (worksheet == nullptr) throw db::DbError("Não foi possível criar a planilha de " + path.string() + ".");

  lxw_format* bold = workbook_add_format(workbook.get());
  format_set_bold(bold);
  std::map<std::string, lxw_format*> formats;
  // Empty pattern means no format (nullptr, the library default); the first cell with a given
  // pattern adds one workbook format and later cells with the same pattern get that same pointer
  // back from the map.
  auto formatOf = [&](const std::string& pattern) -> lxw_format* {
    if (pattern.empty()) return nullptr;
    auto [it, added] = formats.try_emplace(pattern, nullptr);
    if (added) {
      it->second = workbook_add_format(workbook.get());
      format_set_num_format(it->second, pattern.c_str());
    }
    return it->second;
  };

  for (std::size_t c = 0; c < sheet.header.size(); ++c)
    check(path, worksheet_write_string(worksheet, 0, static_cast<lxw_col_t>(c), sheet.header[c].c_str(), bold));
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    // Row 0 holds the header, so data row r = 0 lands in sheet row 1 and r = 4 in row 5.
    const auto row = static_cast<lxw_row_t>(r + 1);
    for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
      const Cell& cell = sheet.rows[r][c];
      const auto col = static_cast<lxw_col_t>(c);
      switch (cell.kind) {
        // Empty cells are simply not written, leaving the sheet cell blank.
        case CellKind::Empty: break;
        case CellKind::Text:
          check(path, worksheet_write_string(worksheet, row, col, cell.text.c_str(), nullptr));
          break;
        case CellKind::Number:
        case CellKind::Date:
          check(path, worksheet_write_number(worksheet, row, col, cell.number, formatOf(cell.format)));
          break;
      }
    }
  }
  // release() hands the workbook over before closing, so the deleter cannot close it a second
  // time; the close assembles the file, so its error is the last one checked.
  const lxw_error closed = workbook_close(workbook.release());
  if (closed != LXW_NO_ERROR) fail(path, closed);
}

}  // namespace apuracao::data::spreadsheet
