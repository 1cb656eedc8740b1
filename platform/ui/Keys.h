// Keys, modifier states and menu shortcuts.
//
// Key codes follow the virtual-key numbering of the original desktop (letters
// and digits are their upper-case ASCII codes), so stored shortcuts and
// renderers agree on one table. Shortcut texts read "Ctrl+N", "Alt+F4",
// "Ctrl+Delete", "Enter", "Esc", "Insert", "F3".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace apuracao::ui {

enum class Key : std::uint16_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Enter = 13,
  Escape = 27,
  Space = 32,
  PageUp = 33,
  PageDown = 34,
  End = 35,
  Home = 36,
  Left = 37,
  Up = 38,
  Right = 39,
  Down = 40,
  Insert = 45,
  Delete = 46,
  // '0'..'9' = 48..57, 'A'..'Z' = 65..90
  F1 = 112, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

constexpr Key letterKey(char c) { return static_cast<Key>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

struct Shift {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  friend constexpr bool operator==(const Shift&, const Shift&) = default;
};

struct ShortCut {
  Key key = Key::None;
  Shift shift;

  // "Ctrl+N" and friends; nullopt for a text that names no key. "" gives no shortcut (Key::None).
  static std::optional<ShortCut> parse(std::string_view text);
  [[nodiscard]] std::string text() const;
  [[nodiscard]] bool empty() const { return key == Key::None; }
  friend constexpr bool operator==(const ShortCut&, const ShortCut&) = default;
};

// The character a key stroke types, 0 when it types none (Enter gives '\r',
// Escape 27, Backspace 8; Ctrl and Alt strokes type nothing).
char32_t charOfKey(Key key, Shift shift);

}  // namespace apuracao::ui
