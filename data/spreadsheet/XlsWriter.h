// The older spreadsheet format (.xls, BIFF8 in a compound document), written
// by our own small writer: one worksheet, fonts, cell formats, text cells as
// LABEL records and numbers and dates as NUMBER records with a format.
//
// Limits of the format: 65,536 rows and 256 columns (more is refused with a
// clear error); a text cell keeps at most kMaxTextLength characters, as one
// record holds no more.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "data/spreadsheet/Sheet.h"

namespace apuracao::data::spreadsheet {

inline constexpr std::size_t kXlsMaxRows = 65536;
inline constexpr std::size_t kXlsMaxColumns = 256;
inline constexpr std::size_t kMaxTextLength = 4000;

// The bytes of the workbook stream (globals and one sheet).
std::string xlsWorkbookStream(const Sheet& sheet);

// Writes the sheet to `path` (replacing it); throws db::DbError when it does
// not fit the format or cannot be written.
void writeXls(const Sheet& sheet, const std::filesystem::path& path);

}  // namespace apuracao::data::spreadsheet
