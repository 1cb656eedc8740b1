/*
 * Rewrites a display format for the spreadsheet by copying it character by character and turning
 * each "nn" outside double quotes into "mm", so "hh:nn" becomes "hh:mm" while a quoted "nn" stays.
 */
#include "data/spreadsheet/Sheet.h"

namespace apuracao::data::spreadsheet {

std::string spreadsheetFormat(const std::string& displayFormat) {
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < displayFormat.size(); ++i) {
    const char c = displayFormat[i];
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == 'n' || c == 'N') && i + 1 < displayFormat.size() &&
        (displayFormat[i + 1] == 'n' || displayFormat[i + 1] == 'N')) {
      out += "mm";
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace apuracao::data::spreadsheet
