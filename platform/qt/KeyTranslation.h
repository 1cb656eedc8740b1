// Qt key events as the toolkit's key strokes (virtual-key codes and shift state).
#pragma once

#include <optional>

#include "platform/ui/Keys.h"

class QKeyEvent;

namespace apuracao::qt {

struct KeyStroke {
  ui::Key key;
  ui::Shift shift;
};

// Nothing for keys the toolkit has no code for (modifiers alone, symbols).
std::optional<KeyStroke> toolkitKey(const QKeyEvent& event);

}  // namespace apuracao::qt
