/*
 * Prints a toolkit Report by turning its title, columns and rows into an HTML table that a
 * QTextDocument prints on a QPrinter. When the report has a pdfPath, the output goes to that PDF
 * file with no dialog, once the target folder is confirmed to exist. Otherwise a print dialog
 * picks the printer, and cancelling it returns false.
 */
#include "platform/qt/ReportPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include <stdexcept>

#include "platform/qt/QtText.h"

namespace apuracao::qt {

namespace {

QString reportHtml(const ui::Report& report) {
  QString html = QStringLiteral(
      "<html><body style='font-family:\"DejaVu Sans\"; font-size:9pt'>"
      "<h3 style='margin-bottom:8px'>%1</h3>"
      "<table width='100%' cellspacing='0' cellpadding='3' style='border-collapse:collapse'>")
                     .arg(toQt(report.title).toHtmlEscaped());
  html += QStringLiteral("<tr>");
  for (const std::string& column : report.columns)
    html += QStringLiteral("<th align='left' style='border-bottom:1px solid #444'>%1</th>")
                .arg(toQt(column).toHtmlEscaped());
  html += QStringLiteral("</tr>");
  // Rows are not matched to the column count; each row gets exactly as many cells as it holds.
  for (const auto& row : report.rows) {
    html += QStringLiteral("<tr>");
    for (const std::string& cell : row)
      html += QStringLiteral("<td style='border-bottom:1px solid #ddd'>%1</td>").arg(toQt(cell).toHtmlEscaped());
    html += QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table></body></html>");
}

}  // namespace

bool printReportOn(const ui::Report& report, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(toQt(report.title));
  if (report.pdfPath) {
    const QString path = toQt(*report.pdfPath);
    // Only the folder is checked here, before any output starts.
    if (!QFileInfo(path).absoluteDir().exists())
      throw std::runtime_error("Cannot write \"" + *report.pdfPath + "\": the folder does not exist");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
  } else {
    QPrintDialog dialog(&printer, parent);
    // A cancelled dialog returns before any HTML is built or anything is printed.
    if (dialog.exec() != QDialog::Accepted) return false;
  }
  QTextDocument document;
  document.setHtml(reportHtml(report));
  document.print(&printer);
  return true;
}

}  // namespace apuracao::qt
