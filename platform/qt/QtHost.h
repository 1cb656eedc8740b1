// The UiHost that shows the toolkit's forms as Qt windows: modal forms with
// their own event loop, modeless ones, message boxes, file and folder
// dialogs, clipboard, hourglass, pending messages, printing and a progress
// window.
//
// Needs a QApplication for its whole life. Installs itself as the
// application's event filter: key presses and focus changes inside form
// windows reach their forms through it (FormWindow). Every window it makes
// wears the business look (BusinessStyle); the application's other windows
// keep theirs. Its windows go with it. When to leave the application's event
// loop is the business of whoever runs it.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/UiHost.h"

class QWidget;

namespace apuracao::qt {

class BusinessStyle;
class FormWindow;
class ProgressWindow;

class QtHost : public QObject, public ui::UiHost {
 public:
  // Throws std::logic_error without a QApplication.
  QtHost();
  ~QtHost() override;
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

  // Button texts of message boxes: 1 Portuguese, 2 Spanish, 3 English.
  void setLanguage(int language) { language_ = language; }
  // Runs with every message box, file dialog and modal form window once it
  // shows, inside its loop: tests answer and screenshots are taken there.
  std::function<void(QWidget& shown)> onShown;

  // The window of a form that was shown, or nullptr.
  [[nodiscard]] FormWindow* windowOf(const ui::Form& form) const;
  // What a long run is doing ("I200", lines written so far): shown in the
  // progress window until the hourglass ends. A run that only lets pending
  // messages through gets the window too once it has been busy for a while.
  void reportProgress(std::string_view what, std::int64_t count);

  // ---- UiHost ----
  ui::ModalResult showModal(ui::Form& form) override;
  void show(ui::Form& form) override;
  ui::ModalResult messageBox(const ui::MessageRequest& request) override;
  std::optional<std::string> fileDialog(const ui::FileDialogRequest& request) override;
  void setClipboardText(const std::string& text) override;
  std::string clipboardText() override;
  void beginBusy() override;
  void endBusy() override;
  void processPendingMessages() override;
  bool printReport(const ui::Report& report) override;

  // ---- from the form windows ----
  void announce(QWidget& shown);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FormWindow& windowFor(ui::Form& form);
  [[nodiscard]] QWidget* dialogParent() const;

  // Declared first: it outlives every window that wears it.
  std::unique_ptr<BusinessStyle> style_;
  std::map<const ui::Form*, QPointer<FormWindow>> windows_;
  // Every window made, those of destroyed forms too: none may outlive the host
  // (in a plug-in, the code of their destructors goes with the library).
  std::vector<QPointer<FormWindow>> made_;
  // Parented to the window active when it was made, which may go first: a guarded pointer.
  QPointer<ProgressWindow> progress_;
  int language_ = 1;
  int busyDepth_ = 0;
  QElapsedTimer busySince_;
};

}  // namespace apuracao::qt
