// quilvane-host: stands where the ERP host stands. Opens (or creates, with the
// demo company) the ERP database, writes the session rows, starts the
// QApplication, loads libapuracao.so and calls DBSync, Ex_F_ApuracaoContabil
// and LibExit, then unloads it. It hands the module the database handle
// only: the module brings its own windows (and their look) and shows them in
// this program's QApplication.
//
// Modal (the default): the list window runs its own loop and the program ends
// when it closes. --modeless: the window opens modelessly and the program runs
// Qt's event loop until no window is visible.
#include <QApplication>

#include <iostream>

#include "host/quilvane-host/ErpSession.h"
#include "host/quilvane-host/HostOptions.h"
#include "host/quilvane-host/ModuleLibrary.h"
#include "host/quilvane-host/WindowLoop.h"

namespace {

int run(const apuracao::host::HostOptions& options) {
  using namespace apuracao;
  host::ErpSession session = host::ErpSession::open(
      {.database = options.database, .user = options.user, .company = options.company, .language = options.language},
      [](const std::string& what) { std::cerr << what << '\n'; });

  const host::ModuleLibrary module(host::moduleBesideExecutable());
  module.dbSync(session.handle());
  module.open(!options.modeless);
  if (options.modeless) host::runWhileAWindowIsVisible();
  module.libExit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = apuracao::host::parseHostOptions(argc, argv);
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Quilvane"));
  try {
    return run(std::get<apuracao::host::HostOptions>(parsed));
  } catch (const std::exception& e) {
    std::cerr << "quilvane-host: " << e.what() << '\n';
    return 1;
  }
}
