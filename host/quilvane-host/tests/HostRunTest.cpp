// The host's run in process: a new demo database, the session rows, the
// module loaded with dlopen (C exports only) and its list window shown in this
// process's QApplication, in the module's own look, closed by the user; a
// screenshot of the window is left in the temporary folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <filesystem>
#include <string>

#include "host/quilvane-host/ErpSession.h"
#include "host/quilvane-host/ModuleLibrary.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "host/quilvane-host/WindowLoop.h"
#include "host/quilvane-host/tests/WindowsShown.h"

namespace host = apuracao::host;
namespace db = apuracao::db;

namespace {

// Each test gets a fresh folder under the system temp directory, named after the process id so
// that runs in parallel processes never share a database file; the folder is wiped both before and
// after the test.
class HostRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Removing before creating keeps files left by an earlier run under the same process id out of
    // this one.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  [[nodiscard]] std::string database() const { return (folder_ / "erp.db").string(); }

  std::filesystem::path folder_ = std::filesystem::temp_directory_path() / ("quilvane-host-" + std::to_string(getpid()));
};

// Attaches a Connection to the host's own native handle and returns the query's single value as an
// integer, so the checks read the very session the module is handed.
std::int64_t count(db::NativeHandle handle, const std::string& sql) {
  auto session = db::Connection::attach(handle);
  return db::Query(session, sql).scalar().asInt();
}

TEST_F(HostRunTest, OpensTheListWindowOfANewDemoDatabaseModallyUntilTheUserClosesIt) {
  std::vector<std::string> progress;
  host::ErpSession session = host::ErpSession::open({.database = database(), .user = "korva", .language = 1},
                                                    [&](const std::string& what) { progress.push_back(what); });
  // One progress report means the database file did not exist and was built by this open.
  ASSERT_EQ(progress.size(), 1U);  // the database was created
  EXPECT_EQ(count(session.handle(), "SELECT COUNT(*) FROM KORVA_SESSION WHERE NAME LIKE '*BDE*%'"), 2);
  // Language 1 passed to open is read back as N_VALUE 2 from the *BDE*LANGUAGE row, so the stored
  // value is not the one given.
  EXPECT_EQ(count(session.handle(), "SELECT N_VALUE FROM KORVA_SESSION WHERE NAME = '*BDE*LANGUAGE'"), 2);

  // What the user saw of the list window: its title and its look.
  QString shownTitle;
  QColor windowColour, gridAlternate;
  QString gridFont;
  // Called for each window the module shows; here only the list window is expected, so its title
  // and colours are captured before it is closed.
  const WindowsShown watch([&](QWidget& shown) {
    shownTitle = shown.windowTitle();
    windowColour = shown.palette().color(QPalette::Window);
    if (auto* grid = controlIn<QTableView>(shown, "cxGridApuracaoContabil")) {
      gridAlternate = grid->palette().color(QPalette::AlternateBase);
      gridFont = grid->font().family();
    }
    shown.grab().save(QDir::temp().filePath("quilvane-host-list.png"));
    // Closing from inside the callback ends the modal run of open(true) below, which then returns.
    shown.close();  // the user closes the window
  });
  {
    // The block ends the module object's life before the expectations, which read only values
    // captured while it ran.
    const host::ModuleLibrary module(APURACAO_PLUGIN_PATH);
    module.dbSync(session.handle());
    // dbSync takes the two *BDE* rows, leaving none in KORVA_SESSION.
    EXPECT_EQ(count(session.handle(), "SELECT COUNT(*) FROM KORVA_SESSION WHERE NAME LIKE '*BDE*%'"), 0);
    module.open(true);
    module.libExit();
  }
  EXPECT_EQ(shownTitle, "Apuração Contábil");
  // The module dresses its own windows, down to their controls, and leaves the host's application alone.
  EXPECT_EQ(windowColour, QColor(0xf3, 0xf4, 0xf6));
  EXPECT_EQ(gridAlternate, QColor(0xf7, 0xf9, 0xfb));
  EXPECT_EQ(gridFont, "DejaVu Sans");
  // The application palette differing from the window's, and the empty application style sheet,
  // show the look was set on the module's windows rather than application-wide.
  EXPECT_NE(QApplication::palette().color(QPalette::Window), windowColour);
  EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(HostRunTest, InEnglishTheListWindowShowsEnglishTextsThatFitTheirControls) {
  host::ErpSession session = host::ErpSession::open({.database = database(), .user = "korva", .language = 3}, {});
  QString shownTitle;
  QStringList texts;  // buttons, labels, menu entries and column titles, as shown
  QStringList cut;    // texts wider than the room their control gives them
  const WindowsShown watch([&](QWidget& shown) {
    shownTitle = shown.windowTitle();
    for (auto* button : shown.findChildren<QAbstractButton*>()) {
      if (!button->isVisible() || button->text().isEmpty()) continue;
      texts << button->text();
      // A button counts as cut when it is narrower than its size hint asks for.
      if (button->width() < button->sizeHint().width()) cut << button->text();
    }
    for (auto* label : shown.findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty()) continue;
      texts << label->text();
      if (label->width() < label->sizeHint().width()) cut << label->text();
    }
    // Menu entries are gathered as texts but not checked for being cut.
    if (auto* menu = shown.findChild<QMenuBar*>())
      for (QAction* action : menu->actions()) texts << action->text();
    if (auto* grid = controlIn<QTableView>(shown, "cxGridApuracaoContabil")) {
      const QHeaderView& header = *grid->horizontalHeader();
      for (int column = 0; column < grid->model()->columnCount(); ++column) {
        const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
        texts << title;
        // A hidden column's title still counts as shown text but is never reported as cut.
        if (!header.isSectionHidden(column) && header.sectionSize(column) < header.fontMetrics().horizontalAdvance(title))
          cut << title;
      }
    }
    shown.grab().save(QDir::temp().filePath("quilvane-host-list-en.png"));
    shown.close();
  });
  {
    const host::ModuleLibrary module(APURACAO_PLUGIN_PATH);
    module.dbSync(session.handle());
    module.open(true);
    module.libExit();
  }
  EXPECT_EQ(shownTitle, "Accounting Assessment");
  for (const char* english : {"&New", "E&xit", "Company", "Export", "Assessment Key", "Closing User"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(english))) << english << " in " << texts.join(" | ").toStdString();
  // These Portuguese texts must be absent, so a leftover untranslated control fails here.
  for (const char* portuguese : {"Empresa", "Exportar", "Chave Apuração", "&Localizar"})
    EXPECT_FALSE(texts.contains(QString::fromUtf8(portuguese))) << portuguese;
  EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
}

// open(false) returns at once with the list still visible; the test finds it among the top-level
// widgets and lets the host's loop run until it is gone.
TEST_F(HostRunTest, ModelessRunEndsWhenTheLastWindowCloses) {
  host::ErpSession session = host::ErpSession::open({.database = database(), .user = "KORVA"}, {});
  const host::ModuleLibrary module(APURACAO_PLUGIN_PATH);
  module.dbSync(session.handle());
  module.open(false);
  QPointer<QWidget> list;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && controlIn<QTableView>(*w, "cxGridApuracaoContabil") != nullptr) list = w;
  ASSERT_NE(list, nullptr);
  // The list is the timer's context object, so the queued close is dropped if the widget is
  // destroyed before the loop first turns.
  QTimer::singleShot(0, list, [list] { list->close(); });
  EXPECT_EQ(host::runWhileAWindowIsVisible(), 0);  // returns once the window is gone
  EXPECT_TRUE(!list || !list->isVisible());
  module.libExit();
  // QPointer becomes null once its widget is deleted, so null here means libExit destroyed the
  // module's windows.
  EXPECT_EQ(list, nullptr);  // the module's windows end with it
}

TEST_F(HostRunTest, RefusesAUserOrCompanyTheDatabaseDoesNotKnow) {
  // The first open creates the database with user KORVA; both later opens go to that same file.
  host::ErpSession::open({.database = database(), .user = "KORVA"}, {});
  EXPECT_THROW(host::ErpSession::open({.database = database(), .user = "INTRUSO"}, {}), std::runtime_error);
  EXPECT_THROW(host::ErpSession::open({.database = database(), .user = "KORVA", .company = 999999}, {}),
               std::runtime_error);
}

TEST(ModuleLibraryTest, AMissingModuleIsAClearError) {
  try {
    // Constructing with a path that does not exist must throw; reaching FAIL means it loaded.
    host::ModuleLibrary module("/nonexistent/libapuracao.so");
    FAIL() << "loaded a missing module";
  } catch (const std::runtime_error& e) {
    // The message has to name the path that failed.
    EXPECT_NE(std::string(e.what()).find("/nonexistent/libapuracao.so"), std::string::npos);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Without a display and without a chosen platform, Qt is sent to the offscreen platform so the
  // tests run headless; a platform set explicitly is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Created after InitGoogleTest, so the gtest flags have already been removed from argv before Qt
  // parses it.
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Quilvane"));
  return RUN_ALL_TESTS();
}
