// The consolidation of the demo company through the module's real windows:
// the closed assessment of 2024 (a consolidated bookkeeping of three head
// companies) opened from the list and reopened with "Reabrir"; its
// "Consolidação" page lists the companies and the chart with the accounts
// still lacking a mapping; the window of a company taking part and the window
// of an analytic account open from it and close again without changing
// anything. Screenshots of the page and both windows stay in the temporary
// folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTableView>
#include <QToolButton>

#include <string>
#include <vector>

#include "host/quilvane-host/ErpSession.h"
#include "host/quilvane-host/ModuleLibrary.h"
#include "host/quilvane-host/tests/RunHelpers.h"
#include "host/quilvane-host/tests/WindowsShown.h"

namespace host = apuracao::host;
using namespace apuracao::host::testing;  // NOLINT: the run helpers read as the user's actions

namespace {

class ConsolidationRunTest : public RunFolders {
 protected:
  ConsolidationRunTest() : RunFolders("consolidation") {}
};

}  // namespace

TEST_F(ConsolidationRunTest, TheDemoGroupsConsolidationIsShownAndItsWindowsOpen) {
  const host::ErpSession session = host::ErpSession::open({.database = database(), .user = "KORVA"}, {});
  std::vector<std::string> shownTitles;
  int companyRows = 0;
  int incompleteMappings = 0;  // mapped to one of the two other companies
  const WindowsShown watch([&](QWidget& shown) {
    if (answerDialog(shown)) return;
    QWidget& window = shown;
    activate(window);
    shownTitles.push_back(window.windowTitle().toStdString());

    if (auto* list = controlIn<QTableView>(window, "cxGridApuracaoContabil")) {
      if (const int row = rowShowing(*list, 0, QStringLiteral("1")); row >= 0) list->selectRow(row);
      clickOn(controlIn<QToolButton>(window, "B_Altera"));
      activate(window);
      window.close();
      return;
    }
    if (controlIn<QWidget>(window, "cxGridPlanoConsolidado") != nullptr) {
      // The detail window: reopened, then its consolidation page.
      EXPECT_TRUE(clickTab(window, "PageControl1", 1));
      clickOn(controlIn<QAbstractButton>(window, "B_ImprimirApuracao"));
      EXPECT_TRUE(clickTab(window, "PageControl1", 0));
      EXPECT_TRUE(clickTab(window, "PageControl2", 1));
      auto* companies = controlIn<QTableView>(window, "cxGridEmpresasConsolidadas");
      auto* chart = controlIn<QTableView>(window, "cxGridPlanoConsolidado");
      EXPECT_TRUE(screenshot(window, screens_ / "consolidacao-demo.png"));
      if (companies == nullptr || chart == nullptr) return;
      companyRows = companies->model()->rowCount();
      // Accounts mapped to both other companies count 3 and show black; those mapped to one, 2 in red.
      for (int row = 0; row < chart->model()->rowCount(); ++row) {
        const QModelIndex mapping = chart->model()->index(row, 3);
        const bool red = mapping.data(Qt::ForegroundRole).value<QBrush>().color() == Qt::red;
        if (mapping.data().toString() == QStringLiteral("3")) {
          EXPECT_FALSE(red) << row;
        }
        if (mapping.data().toString() == QStringLiteral("2") && red) ++incompleteMappings;
      }

      companies->selectRow(rowShowing(*companies, 0, QStringLiteral("5")));
      clickOn(controlIn<QAbstractButton>(window, "B_AlterarEmpConsolidada"));
      activate(window);
      chart->selectRow(rowShowing(*chart, 1, QStringLiteral("1.1.02.01.0001")));
      clickOn(controlIn<QAbstractButton>(window, "B_AlterarPlanoContas"));
      activate(window);
      clickOn(controlIn<QToolButton>(window, "B_Sair"));
      return;
    }
    // The company window and the account window: looked at and left.
    const bool company = controlIn<QWidget>(window, "DBEdit1") != nullptr;
    EXPECT_TRUE(screenshot(window, screens_ / (company ? "empresa-consolidada.png" : "plano-consolidado.png")));
    clickOn(controlIn<QToolButton>(window, "B_Sair"));
  });
  {
    const host::ModuleLibrary module(APURACAO_PLUGIN_PATH);
    module.dbSync(session.handle());
    module.open(true);
    module.libExit();
  }
  EXPECT_EQ(shownTitles.size(), 4U);
  EXPECT_EQ(companyRows, 3);
  EXPECT_EQ(incompleteMappings, 2);
}
