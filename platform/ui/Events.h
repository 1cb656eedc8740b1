// Event handler types shared by every control, named after what they carry.
#pragma once

#include <functional>

#include "platform/ui/Keys.h"

namespace apuracao::ui {

class Component;

using NotifyEvent = std::function<void(Component& sender)>;
// The handler may set key to Key::None to swallow the stroke.
using KeyEvent = std::function<void(Component& sender, Key& key, Shift shift)>;
// The handler may set key to 0 to swallow the character.
using KeyPressEvent = std::function<void(Component& sender, char32_t& key)>;
using CloseQueryEvent = std::function<void(Component& sender, bool& canClose)>;
using PageChangingEvent = std::function<void(Component& sender, bool& allowChange)>;

}  // namespace apuracao::ui
