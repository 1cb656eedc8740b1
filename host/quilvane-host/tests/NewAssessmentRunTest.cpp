// A new assessment made through the module's real windows, as the accountant
// makes it: the list window of the demo database, "Novo", a start date typed
// into the detail window, "Sair" changed into staying by the question's
// "Cancelar", then "Grava". Screenshots of the windows stay in the temporary
// folder; the row is read back from the database file once the module exited.
// The module is loaded through its C exports only; its windows are found as
// widgets of this process's QApplication (WindowsShown).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>


#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/quilvane-host/ErpSession.h"
#include "host/quilvane-host/ModuleLibrary.h"
#include "host/quilvane-host/tests/RunHelpers.h"
#include "host/quilvane-host/tests/WindowsShown.h"

namespace host = apuracao::host;
using namespace apuracao::host::testing;  // NOLINT: the run helpers read as the user's actions

namespace {

constexpr const char* kUnsavedQuestion = "Dados alterados. Deseja gravar o registro?";

// What the user saw, in order.
struct Seen {
  std::vector<std::string> windows;   // titles of the form windows shown
  std::vector<std::string> messages;  // texts of the message boxes answered
  int listRowsBefore = -1;
  int listRowsAfter = -1;
  bool stayedOpenOnCancel = false;
  std::string dateAfterCancel;
  bool closedBySave = false;
};

struct Screens {
  std::filesystem::path list;
  std::filesystem::path detail;
  std::filesystem::path message;
};

QLineEdit* startDate(const QWidget& detail) { return lineEditIn(detail, "edtDataInicial"); }

// The question on leaving with changes is answered "Cancelar" (stay); any
// other box is unexpected and answered so that nothing is saved.
void answer(QMessageBox& box, Seen& seen, const std::filesystem::path& shot) {
  seen.messages.push_back(box.text().toStdString());
  if (box.text() == QString::fromUtf8(kUnsavedQuestion)) {
    activate(box);
    EXPECT_TRUE(screenshot(box, shot));
    QAbstractButton* cancel = box.button(QMessageBox::Cancel);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancelar");
    clickOn(cancel);
    return;
  }
  QAbstractButton* button = box.button(QMessageBox::Ok);
  if (button == nullptr) button = box.button(QMessageBox::No);
  if (button == nullptr) button = box.button(QMessageBox::Cancel);
  clickOn(button);
}

class NewAssessmentRunTest : public RunFolders {
 protected:
  NewAssessmentRunTest() : RunFolders("new") {}
};

}  // namespace

TEST_F(NewAssessmentRunTest, ANewAssessmentTypedIntoTheDetailWindowIsInTheDatabaseAfterTheModuleExits) {
  const host::ErpSession session = host::ErpSession::open({.database = database(), .user = "KORVA"}, {});
  const std::string lastId =
      rowsOf(database(), "SELECT MAX(ID_APURACAO_CONTABIL) FROM APURACAO_CONTABIL").at(0).at(0);
  const Screens screens{screens_ / "list.png", screens_ / "detail.png", screens_ / "message.png"};

  Seen seen;
  const WindowsShown watch([&](QWidget& shown) {
    if (auto* box = qobject_cast<QMessageBox*>(&shown)) {
      answer(*box, seen, screens.message);
      return;
    }
    if (qobject_cast<QDialog*>(&shown) != nullptr) {  // a form window is no dialog of Qt's
      ADD_FAILURE() << "unexpected window " << shown.metaObject()->className() << " \""
                    << shown.objectName().toStdString() << "\" " << shown.windowTitle().toStdString();
      shown.close();
      return;
    }
    QWidget* window = &shown;
    seen.windows.push_back(window->windowTitle().toStdString());
    activate(*window);
    if (auto* grid = controlIn<QTableView>(*window, "cxGridApuracaoContabil")) {
      // The list: "Novo" runs the detail window modally inside this click.
      seen.listRowsBefore = grid->model()->rowCount();
      clickOn(controlIn<QToolButton>(*window, "B_Novo"));
      activate(*window);
      seen.listRowsAfter = grid->model()->rowCount();
      EXPECT_TRUE(screenshot(*window, screens.list));
      window->close();
      return;
    }
    // The detail of the new assessment.
    const QPointer<QWidget> detail(window);
    typeInto(startDate(*window), QStringLiteral("01/01/2026"));
    clickOn(controlIn<QToolButton>(*window, "B_Sair"));
    seen.stayedOpenOnCancel = detail && detail->isVisible();
    if (!seen.stayedOpenOnCancel) return;
    seen.dateAfterCancel = startDate(*window)->text().toStdString();
    EXPECT_TRUE(screenshot(*window, screens.detail));
    clickOn(controlIn<QToolButton>(*window, "B_Grava"));
    QCoreApplication::processEvents();
    seen.closedBySave = !detail || !detail->isVisible();
    if (!seen.closedBySave) window->close();  // a refused save: leave without it, the test has failed
  });
  {
    const host::ModuleLibrary module(APURACAO_PLUGIN_PATH);
    module.dbSync(session.handle());
    module.open(true);
    module.libExit();
  }

  EXPECT_EQ(seen.windows, (std::vector<std::string>{"Apuração Contábil", "Apuração Contábil Detalhe"}));
  EXPECT_EQ(seen.messages, std::vector<std::string>{kUnsavedQuestion});
  EXPECT_TRUE(seen.stayedOpenOnCancel);
  EXPECT_EQ(seen.dateAfterCancel, "01/01/2026");
  EXPECT_TRUE(seen.closedBySave);
  EXPECT_EQ(seen.listRowsAfter, seen.listRowsBefore + 1);
  for (const auto& file : {screens.list, screens.detail, screens.message})
    EXPECT_GT(std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0, 1000U) << file;

  const auto saved = rowsOf(database(),
                            "SELECT ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL, DATA_FECHAMENTO, USUARIO_CRIACAO"
                            " FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL > " +
                                lastId);
  ASSERT_EQ(saved.size(), 1U);
  EXPECT_EQ(saved[0], (std::vector<std::string>{std::to_string(std::stoll(lastId) + 1), "2026-01-01",
                                                "2026-12-31", "NULL", "KORVA"}));
}
