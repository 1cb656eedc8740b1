/*
 * Writes a data grid's rows to an .xls or .xlsx file. ExportaGridExcel runs the user dialog (file
 * choice, replace confirmation, extension check and completion message) and hands off to
 * exportGrid. exportGrid builds the sheet with gridSheet and writes it through a working file.
 * gridSheet maps each visible cell with cellOf, so values keep their grid formats as numbers,
 * dates or text.
 */
#include "data/ExportaGridExcel.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

#include "data/spreadsheet/XlsWriter.h"
#include "data/spreadsheet/XlsxWriter.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataGrid.h"

namespace apuracao::data {
namespace {

std::string upperAscii(std::string text) {
  // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values. Only
  // ASCII letters change case.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

spreadsheet::Cell cellOf(const db::Field& field, const db::Value& value, const ui::GridColumn& column) {
  using spreadsheet::Cell;
  if (value.isNull()) return Cell::empty();
  // A column's own display format takes precedence over the field's.
  const std::string& shown = column.displayFormat.empty() ? field.displayFormat : column.displayFormat;
  switch (value.type()) {
    case db::ValueType::Integer:
    case db::ValueType::Decimal:
      // A numeric value held in a field that is not numeric falls through and is exported as the
      // grid's text.
      if (field.type() != db::FieldType::Integer && field.type() != db::FieldType::Decimal) break;
      return Cell::ofNumber(value.asDecimal().toDouble(), spreadsheet::spreadsheetFormat(shown));
    case db::ValueType::Date:
      return Cell::ofDate(static_cast<double>(value.asDate().serial()),
                          spreadsheet::spreadsheetFormat(shown.empty() ? "dd/mm/yyyy" : shown));
    case db::ValueType::DateTime: {
      const db::DateTime at = value.asDateTime();
      // Seconds are divided by 86400 to give days, so 129600 seconds becomes 1.5.
      return Cell::ofDate(static_cast<double>(at.totalSeconds()) / 86400.0,
                          spreadsheet::spreadsheetFormat(shown.empty() ? "dd/mm/yyyy hh:nn:ss" : shown));
    }
    default: break;
  }
  return Cell::ofText(field.displayTextOf(value));
}

void removeQuietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

spreadsheet::Sheet gridSheet(const ui::DataGrid& grid) {
  spreadsheet::Sheet sheet;
  const std::vector<std::size_t> columns = grid.visibleColumns();
  for (std::size_t c : columns) sheet.header.push_back(grid.columnCaption(c));
  ui::DataSource* source = grid.dataSource();
  // A missing or inactive data source yields a sheet that holds only the header.
  db::Dataset* dataset = source != nullptr && source->active() ? source->dataset() : nullptr;
  if (dataset == nullptr) return sheet;
  for (std::size_t row = 0; row < dataset->recordCount(); ++row) {
    std::vector<spreadsheet::Cell> cells;
    for (std::size_t c : columns) {
      const ui::GridColumn column = grid.column(c);
      const db::Field* field = dataset->findField(column.fieldName);
      // A column whose field is absent from the dataset gets an empty cell, which keeps every row
      // aligned with the header.
      cells.push_back(field == nullptr ? spreadsheet::Cell::empty()
                                       : cellOf(*field, dataset->valueAt(row, *field), column));
    }
    sheet.rows.push_back(std::move(cells));
  }
  return sheet;
}

void exportGrid(const ui::DataGrid& grid, const std::filesystem::path& path, SpreadsheetFormat format) {
  const spreadsheet::Sheet sheet = gridSheet(grid);
  std::filesystem::path working = path;
  // The working file sits beside the target (for example, "out.xlsx" becomes "out.xlsx.tmp"), so
  // the final rename happens within one folder.
  working += ".tmp";
  try {
    if (format == SpreadsheetFormat::Xlsx) spreadsheet::writeXlsx(sheet, working);
    else spreadsheet::writeXls(sheet, working);
    std::filesystem::rename(working, path);
  } catch (const std::filesystem::filesystem_error& e) {
    removeQuietly(working);
    throw db::DbError("Não foi possível gravar o arquivo " + path.string() + ": " + e.code().message());
  } catch (...) {
    removeQuietly(working);
    throw;
  }
}

void ExportaGridExcel(ui::DataGrid& grid) {
  ui::Application& application = ui::applicationOf(grid);
  ui::FileDialogRequest request;
  request.kind = ui::DialogKind::Save;
  request.title = i18n::translatedText(grid, kExportaGridTitulo);
  request.filter = kExportaGridFiltro;
  const std::optional<std::string> chosen = application.host().fileDialog(request);
  // An empty path is treated like a cancelled dialog.
  if (!chosen || chosen->empty()) return;
  const std::filesystem::path path(*chosen);
  std::error_code ignored;
  // If the existence check itself fails, the file is treated as absent, so no confirmation is
  // asked.
  if (std::filesystem::exists(path, ignored) &&
      application.messageBox(i18n::translatedText(grid, kExportaGridSubstituir), {}, ui::MessageIcon::Confirmation,
                             ui::MessageButtons::YesNo) != ui::ModalResult::Yes)
    return;

  // The extension is upper-cased before the comparison, so ".Xlsx" and ".xlsx" are both accepted.
  const std::string extension = upperAscii(path.extension().string());
  SpreadsheetFormat format;
  if (extension == ".XLS") format = SpreadsheetFormat::Xls;
  else if (extension == ".XLSX") format = SpreadsheetFormat::Xlsx;
  else throw db::DbError(i18n::translatedText(grid, kExportaGridExtensao));

  {
    // The hourglass is scoped to the write, so it is gone before the completion message appears.
    ui::HourglassCursor busy(application.host());
    exportGrid(grid, path, format);
  }
  application.messageBox(i18n::translatedText(grid, kExportaGridConcluida), {}, ui::MessageIcon::Information,
                         ui::MessageButtons::Ok);
}

}  // namespace apuracao::data
