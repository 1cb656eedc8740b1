// `ExportaGridExcel`: the rows of a data grid written to a spreadsheet file the
// user chooses, in the newer (.xlsx) or the older (.xls) format.
//
// Every row of the grid's dataset goes out in the grid's visible columns, under
// a header of the column captions, keeping the grid's formats: dates as dates
// and numbers as numbers with the column's (or field's) display format, every
// other value as the text the grid shows. The file is written under a working
// name beside the target and takes the target's name only once complete, so a
// failure leaves the earlier file (if any) as it was.
#pragma once

#include <filesystem>

#include "data/spreadsheet/Sheet.h"

namespace apuracao::ui {
class DataGrid;
}

namespace apuracao::data {

inline constexpr const char* kExportaGridTitulo = "Exportar dados do grid";
inline constexpr const char* kExportaGridFiltro = "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS";
inline constexpr const char* kExportaGridSubstituir = "Arquivo já existe. Deseja substituí-lo?";
inline constexpr const char* kExportaGridExtensao = "Extensão de arquivo não suportada!";
inline constexpr const char* kExportaGridConcluida = "Exportação do grid concluída.";

// Asks for the file (save dialog; cancel ends silently), asks before replacing
// an existing file (No ends silently), refuses an extension other than .xls or
// .xlsx (any case) with DbError "Extensão de arquivo não suportada!", writes
// the file and tells the user it is done.
void ExportaGridExcel(ui::DataGrid& grid);

// The grid's rows as a worksheet, with the formats the grid shows them with.
spreadsheet::Sheet gridSheet(const ui::DataGrid& grid);

enum class SpreadsheetFormat { Xls, Xlsx };
// Writes the grid to `path` in `format` through a working file renamed at the end.
void exportGrid(const ui::DataGrid& grid, const std::filesystem::path& path, SpreadsheetFormat format);

}  // namespace apuracao::data
