// The host's run in process: a new demo database, the session rows, the
// module loaded with dlopen and its list window shown by the Qt host, closed
// by the user; a screenshot of the window is left in the temporary folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <filesystem>
#include <string>

#include "host/quilvane-host/ErpSession.h"
#include "host/quilvane-host/ModuleLibrary.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/qt/BusinessStyle.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtHost.h"

namespace host = apuracao::host;
namespace db = apuracao::db;

namespace {

class HostRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  [[nodiscard]] std::string database() const { return (folder_ / "erp.db").string(); }

  std::filesystem::path folder_ = std::filesystem::temp_directory_path() / ("quilvane-host-" + std::to_string(getpid()));
};

std::int64_t count(sqlite3* handle, const std::string& sql) {
  auto session = db::Connection::attach(handle);
  return db::Query(session, sql).scalar().asInt();
}

TEST_F(HostRunTest, OpensTheListWindowOfANewDemoDatabaseModallyUntilTheUserClosesIt) {
  std::vector<std::string> progress;
  host::ErpSession session = host::ErpSession::open({.database = database(), .user = "korva", .language = 1},
                                                    [&](const std::string& what) { progress.push_back(what); });
  ASSERT_EQ(progress.size(), 1U);  // the database was created
  EXPECT_EQ(count(session.handle(), "SELECT COUNT(*) FROM KORVA_SESSION WHERE NAME LIKE '*BDE*%'"), 2);
  EXPECT_EQ(count(session.handle(), "SELECT N_VALUE FROM KORVA_SESSION WHERE NAME = '*BDE*LANGUAGE'"), 2);

  apuracao::qt::QtHost windows;
  QString shownTitle;
  windows.onShown = [&](QWidget& shown) {
    shownTitle = shown.windowTitle();
    shown.grab().save(QDir::temp().filePath("quilvane-host-list.png"));
    shown.close();  // the user closes the window
  };
  {
    const host::ModuleLibrary module(APURACAO_PLUGIN_PATH);
    module.setUiHost(&windows);
    module.dbSync(session.handle());
    EXPECT_EQ(count(session.handle(), "SELECT COUNT(*) FROM KORVA_SESSION WHERE NAME LIKE '*BDE*%'"), 0);
    module.open(true);
    module.libExit();
    module.setUiHost(nullptr);
  }
  EXPECT_EQ(shownTitle, "Apuração Contábil");
}

TEST_F(HostRunTest, ModelessRunEndsWhenTheLastWindowCloses) {
  host::ErpSession session = host::ErpSession::open({.database = database(), .user = "KORVA"}, {});
  apuracao::qt::QtHost windows;
  windows.setQuitWhenNoWindows(true);
  const host::ModuleLibrary module(APURACAO_PLUGIN_PATH);
  module.setUiHost(&windows);
  module.dbSync(session.handle());
  module.open(false);
  QWidget* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && dynamic_cast<apuracao::qt::FormWindow*>(w) != nullptr) list = w;
  ASSERT_NE(list, nullptr);
  QTimer::singleShot(0, list, [list] { list->close(); });
  EXPECT_EQ(QApplication::exec(), 0);  // returns once the window is gone
  EXPECT_FALSE(list->isVisible());
  module.libExit();
  module.setUiHost(nullptr);
}

TEST_F(HostRunTest, RefusesAUserOrCompanyTheDatabaseDoesNotKnow) {
  host::ErpSession::open({.database = database(), .user = "KORVA"}, {});
  EXPECT_THROW(host::ErpSession::open({.database = database(), .user = "INTRUSO"}, {}), std::runtime_error);
  EXPECT_THROW(host::ErpSession::open({.database = database(), .user = "KORVA", .company = 999999}, {}),
               std::runtime_error);
}

TEST(ModuleLibraryTest, AMissingModuleIsAClearError) {
  try {
    host::ModuleLibrary module("/nonexistent/libapuracao.so");
    FAIL() << "loaded a missing module";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/libapuracao.so"), std::string::npos);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Quilvane"));
  apuracao::qt::applyBusinessStyle(application);
  return RUN_ALL_TESTS();
}
