/*
 * Stands in for a window system by logging to stderr. Modal forms are closed with Cancel after one
 * modal step, message boxes get a fixed answer for each button set, file dialogs return nothing,
 * and reports are refused.
 */
#include "module/ConsoleHost.h"

#include <iostream>

#include "platform/ui/Form.h"

namespace apuracao::module {

ui::ModalResult ConsoleHost::showModal(ui::Form& form) {
  std::cerr << "[apuracao] no window system: " << form.caption() << " closed unseen\n";
  form.setModalResult(ui::ModalResult::Cancel);
  // One step has to finish the form. If it does not, HostFailure is thrown rather than looping.
  form.modalStep();
  // A form refusing to close would never end its loop here.
  if (!form.modalDone()) throw ui::HostFailure("Form " + form.name() + " refused to close without a window system");
  return form.modalResult();
}

void ConsoleHost::show(ui::Form& form) { std::cerr << "[apuracao] window opened: " << form.caption() << '\n'; }

ui::ModalResult ConsoleHost::messageBox(const ui::MessageRequest& request) {
  // An empty caption is printed as "Mensagem".
  std::cerr << "[apuracao] " << (request.caption.empty() ? std::string("Mensagem") : request.caption) << ": "
            << request.text << '\n';
  switch (request.buttons) {
    case ui::MessageButtons::Ok: return ui::ModalResult::Ok;
    case ui::MessageButtons::OkCancel: return ui::ModalResult::Cancel;
    case ui::MessageButtons::YesNo: return ui::ModalResult::No;
    case ui::MessageButtons::YesNoCancel: return ui::ModalResult::Cancel;
  }
  // Reached only for a button value outside the four listed cases.
  return ui::ModalResult::Cancel;
}

std::optional<std::string> ConsoleHost::fileDialog(const ui::FileDialogRequest& /*request*/) { return std::nullopt; }

bool ConsoleHost::printReport(const ui::Report& report) {
  std::cerr << "[apuracao] no printer: report \"" << report.title << "\" not printed\n";
  // false tells the caller that nothing was printed.
  return false;
}

}  // namespace apuracao::module
