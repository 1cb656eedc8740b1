// quilvane-host: stands where the ERP host stands. Opens (or creates, with the
// demo company) the ERP database, writes the session rows, loads
// libapuracao.so, installs the Qt window host in it, calls DBSync,
// Ex_F_ApuracaoContabil and LibExit, and unloads it.
//
// Modal (the default): the list window runs its own loop and the program ends
// when it closes. --modeless: the window opens modelessly and the program runs
// Qt's event loop until no window of the module is visible.
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <iostream>

#include "host/quilvane-host/ErpSession.h"
#include "host/quilvane-host/HostOptions.h"
#include "host/quilvane-host/ModuleLibrary.h"
#include "platform/qt/BusinessStyle.h"
#include "platform/qt/QtHost.h"

namespace {

int run(const apuracao::host::HostOptions& options) {
  using namespace apuracao;
  host::ErpSession session = host::ErpSession::open(
      {.database = options.database, .user = options.user, .company = options.company, .language = options.language},
      [](const std::string& what) { std::cerr << what << '\n'; });

  // The window host outlives the module: unloading it destroys the module's windows.
  qt::QtHost windows;
  windows.setLanguage(options.language);
  windows.setQuitWhenNoWindows(options.modeless);
  {
    const host::ModuleLibrary module(host::moduleBesideExecutable());
    module.setUiHost(&windows);
    module.dbSync(session.handle());
    module.open(!options.modeless);
    if (options.modeless) {
      const auto widgets = QApplication::topLevelWidgets();
      if (std::ranges::any_of(widgets, [](const QWidget* w) { return w->isVisible(); })) QApplication::exec();
    }
    module.libExit();
    module.setUiHost(nullptr);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = apuracao::host::parseHostOptions(argc, argv);
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Quilvane"));
  apuracao::qt::applyBusinessStyle(application);
  try {
    return run(std::get<apuracao::host::HostOptions>(parsed));
  } catch (const std::exception& e) {
    std::cerr << "quilvane-host: " << e.what() << '\n';
    return 1;
  }
}
