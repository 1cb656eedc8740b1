#include "host/quilvane-host/WindowLoop.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace apuracao::host {

namespace {

bool aWindowIsVisible() {
  const auto windows = QApplication::topLevelWidgets();
  return std::ranges::any_of(windows, [](const QWidget* w) {
    return w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup;
  });
}

// Quits the loop after a window hid and nothing else is visible. The look
// waits for the next turn: a window closing may show another.
class LastWindowWatch : public QObject {
 public:
  LastWindowWatch() { qApp->installEventFilter(this); }
  ~LastWindowWatch() override { qApp->removeEventFilter(this); }
  LastWindowWatch(const LastWindowWatch&) = delete;
  LastWindowWatch& operator=(const LastWindowWatch&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
      QTimer::singleShot(0, this, [] {
        if (!aWindowIsVisible()) QCoreApplication::quit();
      });
    return false;
  }
};

}  // namespace

int runWhileAWindowIsVisible() {
  if (!aWindowIsVisible()) return 0;
  const LastWindowWatch watch;
  return QApplication::exec();
}

}  // namespace apuracao::host
