// The renderer's conversions: file-dialog filters, edit masks, message lines, printing to PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QFile>

#include "platform/qt/FileFilter.h"
#include "platform/qt/InputMask.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtText.h"

namespace qt = apuracao::qt;
namespace ui = apuracao::ui;

namespace {

// Each toolkit pair "caption|patterns" becomes one Qt filter. Patterns split on ';' are joined
// with spaces, each in both letter cases. "*.*" stays as it is, and an empty string gives no
// filters.
TEST(FileFilterTest, PairsBecomeQtFiltersMatchingEitherCase) {
  struct Case {
    const char* toolkit;
    QStringList qt;
  };
  const Case cases[] = {
      {"Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS",
       {"Excel XLSX (*.XLSX *.xlsx)", "Excel XLS (*.XLS *.xls)"}},
      {"Arquivos texto|*.txt;*.csv", {"Arquivos texto (*.txt *.TXT *.csv *.CSV)"}},
      {"Todos|*.*", {"Todos (*.*)"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(qt::qtFileFilters(c.toolkit), c.qt) << c.toolkit;
}

TEST(QtTextTest, MessageLinesBreakAtCarriageReturns) {
  // A lone "\r" and a "\r\n" each become a single "\n".
  EXPECT_EQ(apuracao::qt::messageLines("Operação não permitida!\rÉ necessário\r\nInformar"),
            QString::fromUtf8("Operação não permitida!\nÉ necessário\nInformar"));
}

TEST(InputMaskTest, ToolkitMasksBecomeQtMasksAndTheRawTextComesBack) {
  // In the expected results the toolkit's '9' positions become '0', 'L' becomes 'a', the middle
  // ";0" field is dropped and the blank character is kept.
  EXPECT_EQ(qt::qtInputMask("99.999.999/9999-99;0;_"), "00.000.000/0000-00;_");
  EXPECT_EQ(qt::qtInputMask("LL-9999;0; "), "aa-0000; ");
  EXPECT_EQ(qt::qtInputMask(""), "");
  EXPECT_EQ(qt::rawFromMasked("99.999.999/9999-99;0;_", "12.345.678/0001-90"), "12345678000190");
  // From a half-typed value only the typed characters come back: mask literals and blanks are
  // dropped.
  EXPECT_EQ(qt::rawFromMasked("99.999.999/9999-99;0;_", "12.34_.___/____-__"), "1234");
  // With no mask the text comes back unchanged.
  EXPECT_EQ(qt::rawFromMasked("", "livre"), "livre");
}

TEST(ReportPrinterTest, ReportWithAPdfPathIsWrittenAsPdf) {
  qt::QtHost host;
  const QString path = QDir::temp().filePath("quilvane-qt-report.pdf");
  QFile::remove(path);
  ui::Report report{.title = "Inconsistências contábeis",
                    .columns = {"Lote", "Data", "Mensagem"},
                    .rows = {{"12", "31/03/2024", "Débito diferente do crédito"}},
                    .pdfPath = path.toStdString()};
  EXPECT_TRUE(host.printReport(report));
  QFile pdf(path);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // A PDF file begins with the "%PDF" signature.
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));

  // The missing folder throws before any printing starts.
  report.pdfPath = "/nonexistent-folder/x.pdf";
  EXPECT_THROW(host.printReport(report), std::runtime_error);
}

TEST(QtHostTest, HourglassBalancesAndTheProgressWindowSaysWhatTheRunDoes) {
  qt::QtHost host;
  {
    // Two nested hourglasses push one wait cursor, and none is left once both scopes end.
    ui::HourglassCursor outer(host);
    ui::HourglassCursor inner(host);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    host.reportProgress("I200", 4096);
    QWidget* progress = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "progressWindow") progress = w;
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    QStringList texts;
    for (QLabel* label : progress->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("I200"));
    // 4096 is shown with Brazilian grouping as "4.096".
    EXPECT_TRUE(texts.contains("4.096"));
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == "progressWindow") {
      // Closing the outer hourglass hides the progress window without destroying it.
      EXPECT_FALSE(w->isVisible());
    }
  }
}

}  // namespace
