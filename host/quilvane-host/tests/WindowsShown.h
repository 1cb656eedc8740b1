// The module's windows as a test on the host's side of the library boundary
// sees them: top-level widgets of this process's QApplication, told apart by
// Qt's own classes (a message box, a file dialog; a form window is a plain
// window) and by object names (a control's widget is named after the control). Every window that shows is
// handed to the callback at the next turn of the event loop, inside the
// window's own modal loop when it has one, as the user would meet it.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

class WindowsShown : public QObject {
 public:
  explicit WindowsShown(std::function<void(QWidget& shown)> onShown) : onShown_(std::move(onShown)) {
    qApp->installEventFilter(this);
  }
  ~WindowsShown() override { qApp->removeEventFilter(this); }
  WindowsShown(const WindowsShown&) = delete;
  WindowsShown& operator=(const WindowsShown&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow() || widget->windowType() == Qt::ToolTip || widget->windowType() == Qt::Popup) return false;
    QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(widget)] {
      if (target) onShown_(*target);
    });
    return false;
  }

 private:
  std::function<void(QWidget&)> onShown_;
};

// The widget of a form's control, by the control's name.
template <class W>
W* controlIn(const QWidget& window, const char* name) {
  return window.findChild<W*>(QString::fromUtf8(name));
}
