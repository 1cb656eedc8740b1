/*
 * Translates a QKeyEvent into the toolkit's key code, with the Shift, Ctrl and Alt state read from
 * the event's modifiers. Digits and letters pass through with their Qt codes, which are the ASCII
 * values of '0'–'9' and 'A'–'Z'. F1–F12 are offset onto the toolkit's function keys, and a fixed
 * list of editing and navigation keys is mapped one by one. Every other key gives nothing.
 */
#include "platform/qt/KeyTranslation.h"

#include <QKeyEvent>

namespace apuracao::qt {

std::optional<KeyStroke> toolkitKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  ui::Shift shift{.shift = mods.testFlag(Qt::ShiftModifier),
                  .ctrl = mods.testFlag(Qt::ControlModifier),
                  .alt = mods.testFlag(Qt::AltModifier)};
  const int k = event.key();
  // The lambda captures shift by reference, so the Backtab case sees shift.shift set just before
  // it calls it.
  auto stroke = [&](ui::Key key) { return std::optional<KeyStroke>(KeyStroke{key, shift}); };
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return stroke(static_cast<ui::Key>(k));
  // Qt reports a letter as its upper-case code whatever its case, so 'a' and 'A' both give the
  // same key.
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return stroke(static_cast<ui::Key>(k));
  // Function keys are consecutive in both code sets. For example, Qt's F5 is F1 + 4 on the toolkit
  // side. F13 and above fall through to nothing.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
    return stroke(static_cast<ui::Key>(static_cast<int>(ui::Key::F1) + (k - Qt::Key_F1)));
  switch (k) {
    case Qt::Key_Backspace: return stroke(ui::Key::Backspace);
    case Qt::Key_Tab: return stroke(ui::Key::Tab);
    // Qt reports Shift+Tab as Backtab, so it becomes Tab with Shift forced on.
    case Qt::Key_Backtab: shift.shift = true; return stroke(ui::Key::Tab);
    case Qt::Key_Return:
    // The main Return key and the keypad Enter give the same Enter.
    case Qt::Key_Enter: return stroke(ui::Key::Enter);
    case Qt::Key_Escape: return stroke(ui::Key::Escape);
    case Qt::Key_Space: return stroke(ui::Key::Space);
    case Qt::Key_PageUp: return stroke(ui::Key::PageUp);
    case Qt::Key_PageDown: return stroke(ui::Key::PageDown);
    case Qt::Key_End: return stroke(ui::Key::End);
    case Qt::Key_Home: return stroke(ui::Key::Home);
    case Qt::Key_Left: return stroke(ui::Key::Left);
    case Qt::Key_Up: return stroke(ui::Key::Up);
    case Qt::Key_Right: return stroke(ui::Key::Right);
    case Qt::Key_Down: return stroke(ui::Key::Down);
    case Qt::Key_Insert: return stroke(ui::Key::Insert);
    case Qt::Key_Delete: return stroke(ui::Key::Delete);
    // Modifier keys alone, symbols and any other key have no toolkit code.
    default: return std::nullopt;
  }
}

}  // namespace apuracao::qt
