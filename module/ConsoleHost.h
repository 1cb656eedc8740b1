// The UiHost the module falls back on when it has no windows (no QApplication
// in the process and no display to start one on, platform/qt/PluginWindows.h):
// no windows, message boxes written to stderr and answered with their safe
// default (OK, Cancel, No), modal forms closed at once with Cancel, dialogs
// cancelled, nothing printed. The clipboard is kept in memory.
#pragma once

#include <string>

#include "platform/ui/UiHost.h"

namespace apuracao::module {

class ConsoleHost : public ui::UiHost {
 public:
  ui::ModalResult showModal(ui::Form& form) override;
  void show(ui::Form& form) override;
  ui::ModalResult messageBox(const ui::MessageRequest& request) override;
  std::optional<std::string> fileDialog(const ui::FileDialogRequest& request) override;
  void setClipboardText(const std::string& text) override { clipboard_ = text; }
  std::string clipboardText() override { return clipboard_; }
  void beginBusy() override {}
  void endBusy() override {}
  void processPendingMessages() override {}
  bool printReport(const ui::Report& report) override;

 private:
  std::string clipboard_;
};

}  // namespace apuracao::module
