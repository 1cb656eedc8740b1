/*
 * Plain text, memo and date editors, plus applyEditMask for formatting raw text. Edit keeps its
 * text with a modified flag and an all-selected flag; typing and replacement go through
 * userMayEdit() and end in setText(), which fires onChange only on a real change. Memo stores its
 * lines as one newline-joined text. DateEdit keeps the typed text apart from the committed date
 * until commitText() parses it or restores the old text.
 */
#include "platform/ui/Edits.h"

#include "platform/ui/Utf8.h"

namespace apuracao::ui {

// Only the part before the first ';' is the pattern. Placeholders take one raw byte each and other
// characters are copied literally, but only while raw text remains: mask 000.000 with 12345 gives
// 123.45, with 123 just 123.
std::string applyEditMask(const std::string& mask, const std::string& raw) {
  std::string pattern = mask.substr(0, mask.find(';'));
  if (pattern.empty()) return raw;
  std::string out;
  std::size_t next = 0;
  for (char m : pattern) {
    if (next >= raw.size()) break;
    if (m == '0' || m == '9' || m == '#' || m == 'L' || m == 'l' || m == 'A' || m == 'a') out += raw[next++];
    else out += m;
  }
  // Raw text beyond the pattern is appended unformatted.
  if (next < raw.size()) out += raw.substr(next);
  return out;
}

Edit::Edit(Component& owner, std::string name) : WinControl(owner, std::move(name), true) { setColor(Color::window()); }

void Edit::setText(std::string text) {
  // Equal text sends no notification and no onChange.
  if (text == text_) return;
  text_ = std::move(text);
  notify(Change::Text);
  if (onChange) onChange(*this);
}

void Edit::setEditMask(std::string mask) {
  if (mask == editMask_) return;
  editMask_ = std::move(mask);
  notify(Change::EditMask);
}

void Edit::selectAll() {
  if (allSelected_) return;
  allSelected_ = true;
  notify(Change::Text);
}

void Edit::exiting() { allSelected_ = false; }

void Edit::keyPress(char32_t& key) {
  // Control characters are ignored except backspace (8).
  if (key != 8 && key < 32) return;
  insertTyped(key);
}

void Edit::insertTyped(char32_t ch) {
  if (!userMayEdit()) return;
  // With everything selected, a typed character or backspace replaces the whole text.
  std::string next = allSelected_ ? std::string() : text_;
  allSelected_ = false;
  if (ch == 8) {
    utf8::dropLast(next);
  } else {
    // maxLength_ counts code points, and 0 means no limit; at the limit the character is dropped.
    if (maxLength_ > 0 && static_cast<int>(utf8::decode(next).size()) >= maxLength_) return;
    utf8::append(next, ch);
  }
  modified_ = true;
  setText(std::move(next));
}

bool Edit::userReplaceText(const std::string& text) {
  if (!userMayEdit()) return false;
  modified_ = true;
  allSelected_ = false;
  std::string next = text;
  if (maxLength_ > 0) {
    std::u32string cps = utf8::decode(next);
    if (static_cast<int>(cps.size()) > maxLength_) {
      next.clear();
      // Longer text is cut to its first maxLength_ code points.
      for (int i = 0; i < maxLength_; ++i) utf8::append(next, cps[static_cast<std::size_t>(i)]);
    }
  }
  setText(std::move(next));
  return true;
}

Memo::Memo(Component& owner, std::string name) : Edit(owner, std::move(name)) {}

std::vector<std::string> Memo::lines() const {
  std::vector<std::string> result;
  const std::string& t = text();
  if (t.empty()) return result;
  std::size_t start = 0;
  while (true) {
    auto end = t.find('\n', start);
    // When no newline is left, end is npos and substr takes the rest, so "a\n" gives "a" and an
    // empty last line.
    result.push_back(t.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return result;
}

void Memo::setLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  setText(std::move(joined));
}

void Memo::keyPress(char32_t& key) {
  if (key == U'\r') {
    // Enter becomes a newline only with wantReturns(); otherwise it is swallowed.
    if (wantReturns()) insertTyped(U'\n');
    return;
  }
  Edit::keyPress(key);
}

DateEdit::DateEdit(Component& owner, std::string name) : WinControl(owner, std::move(name), true) {
  setColor(Color::window());
}

void DateEdit::setDate(std::optional<db::Date> date) {
  std::string text = date ? date->br() : std::string();
  // The text is compared too, so setting the same date again still restores text the user had
  // typed.
  if (date == date_ && text == text_) return;
  bool changed = date != date_;
  date_ = date;
  text_ = std::move(text);
  notify(Change::Value);
  if (changed && onChange) onChange(*this);
}

void DateEdit::keyPress(char32_t& key) {
  if (key != 8 && key < 32) return;
  if (!userMayEdit()) return;
  // Typing changes only the text; the date stays until commitText().
  if (key == 8) utf8::dropLast(text_);
  else utf8::append(text_, key);
  notify(Change::Text);
}

bool DateEdit::userReplaceText(const std::string& text) {
  if (!userMayEdit()) return false;
  text_ = text;
  notify(Change::Text);
  commitText();
  return true;
}

void DateEdit::commitText() {
  if (text_.empty()) {
    setDate(std::nullopt);
    return;
  }
  if (auto parsed = db::Date::parseBr(text_)) {
    setDate(parsed);
    return;
  }
  // Unparseable text reverts to the committed date's text, or to empty without a date.
  text_ = date_ ? date_->br() : std::string();
  notify(Change::Text);
}

void DateEdit::exiting() { commitText(); }

}  // namespace apuracao::ui
