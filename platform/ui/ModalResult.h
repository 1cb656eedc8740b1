// Modal results of forms and answers of message boxes.
#pragma once

#include <cstdint>
#include <string_view>

namespace apuracao::ui {

enum class ModalResult : std::uint8_t { None, Ok, Cancel, Abort, Retry, Ignore, Yes, No, Close, All, NoToAll, YesToAll };

std::string_view toString(ModalResult result);

}  // namespace apuracao::ui
