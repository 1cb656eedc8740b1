/*
 * Names each modal result for messages and test descriptions; each name is the enumerator's own,
 * except Ok, which is written "OK".
 */
#include "platform/ui/ModalResult.h"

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
  // Reached only by a value outside the enumerators.
  return "?";
}

}  // namespace apuracao::ui
