// Text editors: single-line edits (with an edit mask), memos and date edits.
//
// Setting the text from code runs OnChange like typing does. A read-only
// editor ignores what the user types. Typed characters are appended (the
// caret stands at the end); Backspace removes the last character.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/db/Date.h"
#include "platform/ui/Control.h"

namespace apuracao::ui {

// Formats raw text with an edit mask such as "99.999.999/9999-99;0;_": 0 and
// 9 stand for digits, L and A for letters, anything else is a literal; the
// part after the first ';' is ignored (the text never holds the literals).
// An empty mask returns the text unchanged; missing characters stay out.
std::string applyEditMask(const std::string& mask, const std::string& raw);

class Edit : public WinControl {
 public:
  Edit(Component& owner, std::string name);
  [[nodiscard]] const std::string& text() const { return text_; }
  virtual void setText(std::string text);
  [[nodiscard]] const std::string& editMask() const { return editMask_; }
  void setEditMask(std::string mask);
  // The text as shown: the edit mask applied.
  [[nodiscard]] std::string displayText() const { return applyEditMask(editMask_, text_); }
  [[nodiscard]] int maxLength() const { return maxLength_; }
  void setMaxLength(int length) { maxLength_ = length; }
  // The user changed the text since it was last set by code.
  [[nodiscard]] bool modified() const { return modified_; }
  void setModified(bool modified) { modified_ = modified; }
  // Selects the whole text: the next typed character replaces it. Leaving the control drops the selection.
  void selectAll();
  [[nodiscard]] bool allSelected() const { return allSelected_; }

  void keyPress(char32_t& key) override;
  bool userReplaceText(const std::string& text) override;

  NotifyEvent onChange;

 protected:
  void exiting() override;
  // Inserts a typed character (Backspace removes the last one), as keyPress does after its filter.
  void insertTyped(char32_t ch);
  // Whether the user may change the text now (bound edits also ask their data source).
  [[nodiscard]] virtual bool userMayEdit() { return !readOnly(); }

 private:
  std::string text_;
  std::string editMask_;
  int maxLength_ = 0;
  bool modified_ = false;
  bool allSelected_ = false;
};

class Memo : public Edit {
 public:
  Memo(Component& owner, std::string name);
  [[nodiscard]] std::vector<std::string> lines() const;
  void setLines(const std::vector<std::string>& lines);
  [[nodiscard]] bool wantReturns() const { return wantReturns_; }
  void setWantReturns(bool want) { wantReturns_ = want; }
  void keyPress(char32_t& key) override;

 private:
  bool wantReturns_ = true;
};

// A date typed as "dd/mm/yyyy". Text that is no date is dropped when the user
// leaves the control (or replaces the text): the last valid date shows again.
class DateEdit : public WinControl {
 public:
  DateEdit(Component& owner, std::string name);
  [[nodiscard]] const std::optional<db::Date>& date() const { return date_; }
  virtual void setDate(std::optional<db::Date> date);
  [[nodiscard]] const std::string& text() const { return text_; }

  void keyPress(char32_t& key) override;
  bool userReplaceText(const std::string& text) override;

  NotifyEvent onChange;

 protected:
  void exiting() override;
  [[nodiscard]] virtual bool userMayEdit() { return !readOnly(); }
  // The typed text is taken: a valid date or an empty text becomes the value.
  void commitText();

 private:
  std::optional<db::Date> date_;
  std::string text_;
};

}  // namespace apuracao::ui
