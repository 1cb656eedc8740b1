// The generator window of every earlier ECD layout through the module's real
// windows: the demo company gets a closed assessment of a year of each layout
// (a copy of its closed one with other dates); each is opened from the list,
// "Gerar" on its "Fechamento" page opens the window of its layout, which is
// photographed; layout 1.00's window also writes its file. Screenshots stay
// in the temporary folder.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <map>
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

struct LayoutYear {
  int year;
  const char* version;
  const char* caption;
};

const LayoutYear kLayoutYears[] = {
    {2012, "1.00", "Escrituração Contábil Digital"},
    {2014, "3.00", "Escrituração Contábil Digital Versão 3.0"},
    {2015, "4.00", "Escrituração Contábil Digital Versão 4.0"},
    {2016, "5.00", "Escrituração Contábil Digital Versão 5.0"},
    {2017, "6.00", "Escrituração Contábil Digital Versão 6.0"},
    {2018, "7.00", "Escrituração Contábil Digital Versão 7.0"},
    {2019, "8.00", "Escrituração Contábil Digital Versão 8.0"},
};

// The demo's closed assessment copied as assessment `10 + year % 100` of `year`, closed.
void addClosedAssessmentOf(const std::string& file, int year) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> handle(raw, &sqlite3_close);
  const std::string y = std::to_string(year);
  const std::string sql =
      "CREATE TEMP TABLE copia AS SELECT * FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = 1;"
      "UPDATE copia SET ID_APURACAO_CONTABIL = " + std::to_string(10 + year % 100) + ", DATA_INICIAL = '" + y +
      "-01-01', DATA_FINAL = '" + y + "-12-31', DATA_FECHAMENTO = '" + std::to_string(year + 1) +
      "-03-31', ESCRITURACAO_CONSOLIDADA = 0, ECD_ARQUIVO_GERADO = NULL;"
      "INSERT INTO APURACAO_CONTABIL SELECT * FROM copia; DROP TABLE copia;";
  ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
}

class EcdLayoutsRunTest : public RunFolders {
 protected:
  EcdLayoutsRunTest() : RunFolders("ecd-layouts") {}
};

}  // namespace

TEST_F(EcdLayoutsRunTest, EachEarlierLayoutOpensItsOwnWindow) {
  const host::ErpSession session = host::ErpSession::open({.database = database(), .user = "KORVA"}, {});
  for (const LayoutYear& layout : kLayoutYears) addClosedAssessmentOf(database(), layout.year);
  const std::filesystem::path target = folder_ / "ECD.txt";

  std::map<std::string, int> windowsShown;  // by caption
  std::vector<std::string> messages;
  std::size_t next = 0;  // the layout whose assessment the detail window shows
  const WindowsShown watch([&](QWidget& shown) {
    if (answerDialog(shown, &messages)) return;
    QWidget& window = shown;
    if (controlIn<QWidget>(window, "lblAguarde") != nullptr) return;  // the progress window
    activate(window);

    if (auto* grid = controlIn<QTableView>(window, "cxGridApuracaoContabil")) {
      for (next = 0; next < std::size(kLayoutYears); ++next) {
        const int row = rowShowing(*grid, 0, QString::number(10 + kLayoutYears[next].year % 100));
        ASSERT_GE(row, 0) << kLayoutYears[next].version;
        grid->selectRow(row);
        clickOn(controlIn<QToolButton>(window, "B_Altera"));
        activate(window);
      }
      window.close();
      return;
    }

    const std::string title = window.windowTitle().toStdString();
    if (title.starts_with("Escrituração Contábil Digital")) {
      ++windowsShown[title];
      const std::string version = kLayoutYears[next].version;
      EXPECT_EQ(title, kLayoutYears[next].caption);
      EXPECT_TRUE(screenshot(window, screens_ / ("ecd-window-" + version + ".png")));
      if (version == "1.00") {
        typeInto(lineEditIn(window, "Edit2"), QStringLiteral("1"));
        clickOn(controlIn<QAbstractButton>(window, "B_Visualiza"));
      }
      clickOn(controlIn<QAbstractButton>(window, "B_Sair"));
      return;
    }

    // The detail window of the layout's assessment.
    ASSERT_TRUE(clickTab(window, "PageControl1", 1));
    typeInto(lineEditIn(window, "edtCaminhoECD"), QString::fromStdString(target.string()));
    clickOn(controlIn<QAbstractButton>(window, "btnGerarECD"));
    activate(window);
    clickOn(controlIn<QToolButton>(window, "B_Grava"));
    QCoreApplication::processEvents();
    if (window.isVisible()) {
      ADD_FAILURE() << "the detail window did not close on saving";
      window.close();
    }
  });
  {
    const host::ModuleLibrary module(APURACAO_PLUGIN_PATH);
    module.dbSync(session.handle());
    module.open(true);
    module.libExit();
  }

  for (const LayoutYear& layout : kLayoutYears) EXPECT_EQ(windowsShown[layout.caption], 1) << layout.version;
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Processamento Concluído!"), messages.end());
  ASSERT_TRUE(std::filesystem::exists(target));
  const auto stored = rowsOf(database(), "SELECT LENGTH(ECD_ARQUIVO_GERADO) FROM APURACAO_CONTABIL"
                                         " WHERE ID_APURACAO_CONTABIL = 22");
  ASSERT_EQ(stored.size(), 1U);
  EXPECT_EQ(stored[0][0], std::to_string(std::filesystem::file_size(target)));
}
