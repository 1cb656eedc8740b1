// The newer spreadsheet format (.xlsx, Office Open XML), written through
// libxlsxwriter.
#pragma once

#include <filesystem>

#include "data/spreadsheet/Sheet.h"

namespace apuracao::data::spreadsheet {

// Writes the sheet to `path` (replacing it); throws db::DbError when the
// library cannot write it.
void writeXlsx(const Sheet& sheet, const std::filesystem::path& path);

}  // namespace apuracao::data::spreadsheet
