// Views of single-line edits (with edit masks), memos and date edits.
//
// Edits and memos edit their text in the widget (caret, selection, clipboard)
// and hand every change to the toolkit as the user's edit, which runs OnChange
// as typing does. Date edits are typed through the toolkit key by key, as the
// toolkit keeps the typed text until the user leaves; their calendar picks a
// whole date.
#pragma once

#include <string>

#include "platform/qt/ControlView.h"
#include "platform/ui/Edits.h"

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace apuracao::qt {

// Keys a text widget handles itself: characters, deleting, moving the caret, the clipboard.
bool isTextEditingKey(const QKeyEvent& event);

class LineEditView : public ControlView {
 public:
  LineEditView(FormWindow& window, ui::Edit& edit, QWidget* parent);
  [[nodiscard]] bool handlesKeyNatively(const QKeyEvent& event) const override;

 protected:
  void syncSpecific(ui::Change what) override;

 private:
  [[nodiscard]] ui::Edit& edit() const;
  // The control's own mask, else (bound edits) its field's.
  [[nodiscard]] std::string effectiveMask() const;
  void showText();
  QLineEdit* line_;
  std::string mask_;
};

class MemoView : public ControlView {
 public:
  MemoView(FormWindow& window, ui::Memo& memo, QWidget* parent);
  [[nodiscard]] bool handlesKeyNatively(const QKeyEvent& event) const override;
  // A memo given a height keeps it; others take the spare height.
  [[nodiscard]] bool stretches() const override { return control().height() == 0; }

 protected:
  void syncSpecific(ui::Change what) override;

 private:
  void applyHeight();
  QPlainTextEdit* text_;
};

class DateEditView : public ControlView {
 public:
  DateEditView(FormWindow& window, ui::DateEdit& edit, QWidget* parent);
  [[nodiscard]] QWidget* focusTarget() const override;
  [[nodiscard]] bool handlesKeyNatively(const QKeyEvent& event) const override;

 protected:
  void syncSpecific(ui::Change what) override;

 private:
  void openCalendar();
  QLineEdit* line_;
  QToolButton* calendarButton_;
};

}  // namespace apuracao::qt
