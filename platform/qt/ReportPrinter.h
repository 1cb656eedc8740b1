// Prints a report (a title and a table) on a printer the user picks, or
// writes it as a PDF file when the report names one.
#pragma once

#include "platform/ui/UiHost.h"

class QWidget;

namespace apuracao::qt {

// False when the user cancelled the print dialog; throws std::runtime_error
// when the PDF file cannot be written.
bool printReportOn(const ui::Report& report, QWidget* parent);

}  // namespace apuracao::qt
