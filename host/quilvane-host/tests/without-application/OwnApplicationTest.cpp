// A host that runs no QApplication, on a display (the offscreen one unless
// the test has a real display): the module starts one of its own for its
// windows and ends it at LibExit. Qt is linked here only to look at what the
// module did.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/quilvane-host/ErpSession.h"
#include "host/quilvane-host/ModuleLibrary.h"
#include "host/quilvane-host/tests/WindowsShown.h"

namespace host = apuracao::host;

namespace {

std::vector<QString> visibleWindowTitles() {
  std::vector<QString> titles;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) titles.push_back(w->windowTitle());
  return titles;
}

TEST(HostWithoutQApplication, TheModuleStartsItsOwnApplicationForItsWindowsAndEndsItAtLibExit) {
  const auto folder = std::filesystem::temp_directory_path() / ("quilvane-own-app-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  {
    const host::ErpSession session = host::ErpSession::open({.database = (folder / "erp.db").string(), .user = "KORVA"}, {});
    ASSERT_EQ(QCoreApplication::instance(), nullptr);

    const host::ModuleLibrary module(APURACAO_PLUGIN_PATH);
    module.dbSync(session.handle());
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);

    module.open(false);
    EXPECT_EQ(visibleWindowTitles(), std::vector<QString>{QStringLiteral("Apuração Contábil")});
    {
      std::vector<QString> modal;
      const WindowsShown user([&](QWidget& shown) {
        if (!shown.isModal()) return;
        modal.push_back(shown.windowTitle());
        shown.close();
      });
      module.open(true);  // returns once the user closed it
      EXPECT_EQ(modal, std::vector<QString>{QStringLiteral("Apuração Contábil")});
    }

    module.libExit();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
