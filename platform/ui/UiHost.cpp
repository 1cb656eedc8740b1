/*
 * Tells which modal results count as a press of a message box's buttons; ScriptedHost::messageBox
 * refuses any queued answer that this rejects.
 */
#include "platform/ui/UiHost.h"

namespace apuracao::ui {

bool isAnswerOf(ModalResult answer, MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return answer == ModalResult::Ok;
    case MessageButtons::OkCancel: return answer == ModalResult::Ok || answer == ModalResult::Cancel;
    case MessageButtons::YesNo: return answer == ModalResult::Yes || answer == ModalResult::No;
    case MessageButtons::YesNoCancel:
      return answer == ModalResult::Yes || answer == ModalResult::No || answer == ModalResult::Cancel;
  }
  return false;
}

}  // namespace apuracao::ui
