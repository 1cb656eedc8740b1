#include "platform/ui/UiHost.h"

namespace apuracao::ui {

std::string_view toString(ModalResult result) {
  switch (result) {
    case ModalResult::None: return "None";
    case ModalResult::Ok: return "OK";
    case ModalResult::Cancel: return "Cancel";
    case ModalResult::Abort: return "Abort";
    case ModalResult::Retry: return "Retry";
    case ModalResult::Ignore: return "Ignore";
    case ModalResult::Yes: return "Yes";
    case ModalResult::No: return "No";
    case ModalResult::Close: return "Close";
    case ModalResult::All: return "All";
    case ModalResult::NoToAll: return "NoToAll";
    case ModalResult::YesToAll: return "YesToAll";
  }
  return "?";
}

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
