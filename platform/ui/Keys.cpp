/*
 * Converts between key strokes and their shortcut texts: parse splits off Ctrl, Alt and Shift
 * prefixes and looks the rest up by name, text() rebuilds the name with modifiers in a fixed
 * Shift, Ctrl, Alt order, and charOfKey gives the character a stroke types.
 */
#include "platform/ui/Keys.h"

#include <array>
#include <utility>

namespace apuracao::ui {

namespace {
// Several keys have two names; text() writes the first one listed for a key, so Delete prints as
// Delete, never Del.
constexpr std::array<std::pair<std::string_view, Key>, 18> kNamedKeys{{
    {"Backspace", Key::Backspace}, {"BkSp", Key::Backspace}, {"Tab", Key::Tab},
    {"Enter", Key::Enter},         {"Esc", Key::Escape},      {"Space", Key::Space},
    {"PgUp", Key::PageUp},         {"PgDn", Key::PageDown},   {"End", Key::End},
    {"Home", Key::Home},           {"Left", Key::Left},       {"Up", Key::Up},
    {"Right", Key::Right},         {"Down", Key::Down},       {"Insert", Key::Insert},
    {"Ins", Key::Insert},          {"Delete", Key::Delete},   {"Del", Key::Delete},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII letters fold, so ctrl matches Ctrl.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<Key> keyNamed(std::string_view name) {
  if (equalsIgnoringCase(name, "Escape")) return Key::Escape;
  if (equalsIgnoringCase(name, "Return")) return Key::Enter;
  for (const auto& [text, key] : kNamedKeys)
    if (equalsIgnoringCase(name, text)) return key;
  if (name.size() == 1) {
    char c = name[0];
    // A single letter or digit names its own key, with lower case folded: n gives the key 'N'.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return letterKey(c);
  }
  // F1 to F12 map onto consecutive codes: F3 gives F1 + 2, while F0, F13 or Fx name no key.
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
  }
  return std::nullopt;
}
}  // namespace

std::optional<ShortCut> ShortCut::parse(std::string_view text) {
  ShortCut result;
  if (text.empty()) return result;
  while (true) {
    auto plus = text.find('+', 1);  // "Ctrl++" is not a shortcut of ours; a leading '+' is no modifier
    if (plus == std::string_view::npos) break;
    std::string_view modifier = text.substr(0, plus);
    // Modifiers end at the last '+': Ctrl+Shift+F3 sets ctrl, then shift, and leaves F3 for
    // keyNamed; an unknown modifier rejects the whole text.
    if (equalsIgnoringCase(modifier, "Ctrl")) result.shift.ctrl = true;
    else if (equalsIgnoringCase(modifier, "Alt")) result.shift.alt = true;
    else if (equalsIgnoringCase(modifier, "Shift")) result.shift.shift = true;
    else return std::nullopt;
    text.remove_prefix(plus + 1);
  }
  auto key = keyNamed(text);
  if (!key) return std::nullopt;
  result.key = *key;
  return result;
}

std::string ShortCut::text() const {
  if (key == Key::None) return {};
  std::string out;
  if (shift.shift) out += "Shift+";
  if (shift.ctrl) out += "Ctrl+";
  if (shift.alt) out += "Alt+";
  auto code = static_cast<int>(key);
  if (key == Key::Escape) return out + "Esc";
  if (key >= Key::F1 && key <= Key::F12) return out + "F" + std::to_string(code - static_cast<int>(Key::F1) + 1);
  for (const auto& [name, k] : kNamedKeys)
    if (k == key) return out + std::string(name);
  // Letters and digits fall through to their code as a character.
  return out + static_cast<char>(code);
}

char32_t charOfKey(Key key, Shift shift) {
  if (shift.ctrl || shift.alt) return 0;
  switch (key) {
    case Key::Enter: return U'\r';
    case Key::Escape: return 27;
    case Key::Backspace: return 8;
    case Key::Space: return U' ';
    default: break;
  }
  auto code = static_cast<int>(key);
  if (code >= '0' && code <= '9') return static_cast<char32_t>(code);
  // Letters type lower case unless Shift is held; digits ignore Shift, so Shift+1 still types '1'.
  if (code >= 'A' && code <= 'Z') return static_cast<char32_t>(shift.shift ? code : code - 'A' + 'a');
  return 0;
}

}  // namespace apuracao::ui
