/*
 * Decides whether a plug-in can show Qt windows, and owns the QtHost that shows them. start()
 * reuses a running QApplication. It gives nullptr for a Qt application without widgets, and also
 * when there is no application and no display variable. Otherwise it makes a QApplication of its
 * own from the argc/argv kept in Parts. host() and setLanguage forward to the QtHost in Parts.
 */
#include "platform/qt/PluginWindows.h"

#include <QApplication>

#include "platform/qt/QtHost.h"

namespace apuracao::qt {

namespace {

bool displayNamed() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

struct PluginWindows::Parts {
  // QApplication keeps references to its arguments: they live as long as it.
  int argc = 1;
  // Nine chars: the eight letters of the name and the terminating NUL.
  char name[9] = "apuracao";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> ownApplication;
  std::unique_ptr<QtHost> host;  // after the application: it goes first
};

std::unique_ptr<PluginWindows> PluginWindows::start() {
  auto parts = std::make_unique<Parts>();
  if (QCoreApplication* running = QCoreApplication::instance()) {
    // A QCoreApplication or QGuiApplication cannot host QWidgets, so no windows are offered.
    if (qobject_cast<QApplication*>(running) == nullptr) return nullptr;
  } else {
    if (!displayNamed()) return nullptr;
    // argc and argv are passed from Parts, whose lifetime matches ownApplication's.
    parts->ownApplication = std::make_unique<QApplication>(parts->argc, parts->argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Apuração Contábil"));
  }
  parts->host = std::make_unique<QtHost>();
  return std::unique_ptr<PluginWindows>(new PluginWindows(std::move(parts)));
}

PluginWindows::PluginWindows(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

PluginWindows::~PluginWindows() = default;

ui::UiHost& PluginWindows::host() { return *parts_->host; }

void PluginWindows::setLanguage(int language) { parts_->host->setLanguage(language); }

}  // namespace apuracao::qt
