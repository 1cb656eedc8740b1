// The LALUR and LACS books of the demo company through the module's real
// windows: the closed assessment of 2024 (annual, its books filled) shows its
// part B accounts and its one "Anual" page of part A lines; the open
// assessment of 2025, made quarterly, gets its period rows on its first visit
// and shows four quarter pages; the part B account window opens from it and
// closes without storing anything; its L210 tab and the copy window of a LALUR
// quarter are shown too. Screenshots stay in the temporary folder.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "host/quilvane-host/ErpSession.h"
#include "host/quilvane-host/ModuleLibrary.h"
#include "host/quilvane-host/tests/RunHelpers.h"
#include "host/quilvane-host/tests/WindowsShown.h"

namespace host = apuracao::host;
using namespace apuracao::host::testing;  // NOLINT: the run helpers read as the user's actions

namespace {

// The index of the tab captioned `caption` of a page control, or -1.
int tabCaptioned(const QWidget& window, const char* pageControl, const QString& caption) {
  auto* widget = controlIn<QWidget>(window, pageControl);
  auto* tabs = widget == nullptr ? nullptr : qobject_cast<QTabWidget*>(widget);
  if (tabs == nullptr && widget != nullptr) tabs = widget->findChild<QTabWidget*>();
  if (tabs == nullptr) return -1;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i).remove('&') == caption) return i;
  return -1;
}

void execute(const std::string& file, const char* sql) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> handle(raw, &sqlite3_close);
  ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
}

class TaxBooksRunTest : public RunFolders {
 protected:
  TaxBooksRunTest() : RunFolders("tax-books") {}
};

}  // namespace

TEST_F(TaxBooksRunTest, TheDemoBooksAreShownAndTheAccountWindowOpens) {
  const host::ErpSession session = host::ErpSession::open({.database = database(), .user = "KORVA"}, {});
  execute(database(), "UPDATE APURACAO_CONTABIL SET ECF_FORMA_APURACAO = 'T' WHERE ID_APURACAO_CONTABIL = 2");
  int detailWindows = 0;
  int accountRows = 0;
  int annualRows = 0;
  int quarterRows = 0;
  bool accountWindow = false;
  int l210Rows = 0;
  bool copyWindow = false;
  const WindowsShown watch([&](QWidget& shown) {
    if (answerDialog(shown)) return;
    QWidget& window = shown;
    activate(window);

    if (auto* list = controlIn<QTableView>(window, "cxGridApuracaoContabil")) {
      for (const char* id : {"1", "2"}) {
        if (const int row = rowShowing(*list, 0, QString::fromLatin1(id)); row >= 0) list->selectRow(row);
        clickOn(controlIn<QToolButton>(window, "B_Altera"));
        activate(window);
      }
      window.close();
      return;
    }
    if (controlIn<QWidget>(window, "PgC_LALUR_LACS_L210") != nullptr) {
      const bool closed = detailWindows++ == 0;
      EXPECT_TRUE(clickTab(window, "PageControl2", tabCaptioned(window, "PageControl2", "IRPJ e CSLL")));
      if (auto* accounts = controlIn<QTableView>(window, "CXG_M010"); accounts != nullptr && closed)
        accountRows = accounts->model()->rowCount();
      if (closed) {
        EXPECT_TRUE(screenshot(window, screens_ / "lalur-m010.png"));
      }
      EXPECT_TRUE(clickTab(window, "PGC_Lalur", 1));
      auto* first = controlIn<QTableView>(window, "CXG_M300");
      if (first != nullptr) (closed ? annualRows : quarterRows) = first->model()->rowCount();
      EXPECT_TRUE(screenshot(window, screens_ / (closed ? "lalur-m300-anual.png" : "lalur-m300-trimestral.png")));
      if (!closed) {
        // The LACS book gets its rows on its own first visit.
        EXPECT_TRUE(clickTab(window, "PgC_LALUR_LACS_L210", 1));
        EXPECT_TRUE(clickTab(window, "PGC_Lacs", 1));
        EXPECT_TRUE(screenshot(window, screens_ / "lacs-m350-trimestral.png"));
        // L210 gets its rows on its first visit too, one tab per quarter.
        EXPECT_TRUE(clickTab(window, "PgC_LALUR_LACS_L210", 2));
        if (auto* costs = controlIn<QTableView>(window, "Grid_L210")) l210Rows = costs->model()->rowCount();
        EXPECT_TRUE(screenshot(window, screens_ / "l210-trimestral.png"));
        EXPECT_TRUE(clickTab(window, "PgC_LALUR_LACS_L210", 0));
        // The first quarter's copy button opens the LALUR copy window.
        clickOn(controlIn<QAbstractButton>(window, "B_Copy1T"));
        activate(window);
        EXPECT_TRUE(clickTab(window, "PGC_Lalur", 0));
        clickOn(controlIn<QAbstractButton>(window, "B_AddM010"));
        activate(window);
      }
      clickOn(controlIn<QToolButton>(window, "B_Sair"));
      return;
    }
    if (controlIn<QWidget>(window, "CMB_PeriodoDestino") != nullptr) {
      copyWindow = true;
      // A destination typed: its dates and its quarters are shown.
      typeInto(lineEditIn(window, "EDT_ApuracaoDestino"), "2");
      EXPECT_TRUE(screenshot(window, screens_ / "copiar-m300.png"));
      clickOn(controlIn<QToolButton>(window, "B_Sair"));
      return;
    }
    if (controlIn<QWidget>(window, "DBE_CodigoPadraoParteB") != nullptr) {
      accountWindow = true;
      EXPECT_TRUE(screenshot(window, screens_ / "lalur-conta-parte-b.png"));
      clickOn(controlIn<QToolButton>(window, "B_Sair"));
    }
  });
  {
    const host::ModuleLibrary module(APURACAO_PLUGIN_PATH);
    module.dbSync(session.handle());
    module.open(true);
    module.libExit();
  }
  EXPECT_EQ(detailWindows, 2);
  EXPECT_GT(accountRows, 0);
  EXPECT_GT(annualRows, 0);
  EXPECT_GT(quarterRows, 0);
  EXPECT_TRUE(accountWindow);
  EXPECT_GT(l210Rows, 0);
  EXPECT_TRUE(copyWindow);
  EXPECT_EQ(rowsOf(database(), "SELECT COUNT(*) FROM APURACAO_LALUR_CONTAS_PARTEB WHERE ID_APURACAO_CONTABIL = 2"),
            (std::vector<std::vector<std::string>>{{"0"}}));
}
