/*
 * Builds the views of single-line edits, memos and date edits, together with the rule that decides
 * which keys a text widget handles itself. The user's typing changes the widget, and the
 * textEdited or textChanged signals turn it into ui::user::edit through act(). The control's text
 * is written back only when it differs from what the widget shows, and always under SyncGuard, so
 * the caret is left alone and the write is not taken as an edit. A line edit's mask comes from the
 * edit, or else from its bound field, and the view converts between the masked display and the raw
 * text that the toolkit holds.
 */
#include "platform/qt/EditViews.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qt/InputMask.h"
#include "platform/qt/QtText.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/User.h"

namespace apuracao::qt {

bool isTextEditingKey(const QKeyEvent& event) {
  // Shift and keypad flags are ignored. Shift+Left therefore still selects text, and keypad digits
  // count as typed characters.
  const Qt::KeyboardModifiers mods = event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  const int k = event.key();
  // With Ctrl, only these keys stay in the widget: select all, the clipboard keys, undo and redo,
  // word moves, and Ctrl+Insert.
  if (mods == Qt::ControlModifier)
    return k == Qt::Key_A || k == Qt::Key_C || k == Qt::Key_V || k == Qt::Key_X || k == Qt::Key_Z ||
           k == Qt::Key_Y || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Insert;
  // Alt and any other modifier combinations go to the toolkit.
  if (mods != Qt::NoModifier) return false;
  switch (k) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    // These keys drive the form itself (default button, cancel, focus order), so they always go to
    // the toolkit.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return false;
    default: break;
  }
  // Any other key stays in the widget only if it types a printable character. "a" stays, while a
  // function key with empty text goes to the toolkit.
  const QString text = event.text();
  return !text.isEmpty() && text[0].isPrint();
}

// ---- single-line edits ----

LineEditView::LineEditView(FormWindow& window, ui::Edit& edit, QWidget* parent)
    : ControlView(window, edit, new QLineEdit(parent)), line_(static_cast<QLineEdit*>(widget())) {
  ui::Ref<ui::Control> target = &edit;
  QObject::connect(line_, &QLineEdit::textEdited, context(), [this, target](const QString& text) {
    if (syncing_ || !target) return;
    // With a mask, the raw text is rebuilt from what the widget displays, not taken from the
    // signal's argument.
    const std::string raw = fromQt(mask_.empty() ? text : rawFromMasked(mask_, line_->displayText()));
    act([&] { ui::user::edit(*target, raw); });
  });
}

ui::Edit& LineEditView::edit() const { return static_cast<ui::Edit&>(control()); }

// The edit's own mask comes first, then the bound field's. An empty result means no mask.
std::string LineEditView::effectiveMask() const {
  if (!edit().editMask().empty()) return edit().editMask();
  if (auto* bound = dynamic_cast<ui::DBEdit*>(&edit()))
    if (db::Field* field = bound->field()) return field->editMask;
  return {};
}

bool LineEditView::handlesKeyNatively(const QKeyEvent& event) const { return isTextEditingKey(event); }

void LineEditView::showText() {
  SyncGuard guard(syncing_);
  // The Qt input mask is set only when the mask actually changed, not on every text sync.
  if (std::string mask = effectiveMask(); mask != mask_) {
    mask_ = std::move(mask);
    line_->setInputMask(qtInputMask(mask_));
  }
  // The maximum length is used only when there is no mask, because the mask bounds the length
  // itself. 32767 is QLineEdit's default maximum.
  line_->setMaxLength(edit().maxLength() > 0 && mask_.empty() ? edit().maxLength() : 32767);
  // Wide enough for what the field holds: its length, or its mask.
  int chars = static_cast<int>(mask_.substr(0, mask_.find(';')).size());
  if (chars == 0 && edit().maxLength() > 0) chars = edit().maxLength();
  if (auto* bound = dynamic_cast<ui::DBEdit*>(&edit()); chars == 0 && bound != nullptr && bound->field() != nullptr)
    chars = bound->field()->type() == db::FieldType::Text ? bound->field()->size() : 12;
  // A control with its own width keeps it. Otherwise the count is clamped to 6..48, so a maximum
  // length of 60 sizes the edit for 48 average characters plus 14.
  if (chars > 0 && control().width() == 0)
    line_->setMinimumWidth(line_->fontMetrics().averageCharWidth() * std::clamp(chars, 6, 48) + 14);
  const QString shown = mask_.empty() ? line_->text() : rawFromMasked(mask_, line_->displayText());
  // When the raw text already equals the control's text, nothing is written, so the caret and
  // selection survive.
  if (fromQt(shown) == edit().text()) return;
  line_->setText(toQt(mask_.empty() ? edit().text() : ui::applyEditMask(mask_, edit().text())));
}

void LineEditView::syncSpecific(ui::Change what) {
  switch (what) {
    case ui::Change::Text:
    case ui::Change::EditMask: showText(); break;
    case ui::Change::ReadOnly: line_->setReadOnly(edit().readOnly()); break;
    default: break;
  }
}

// ---- memos ----

MemoView::MemoView(FormWindow& window, ui::Memo& memo, QWidget* parent)
    : ControlView(window, memo, new QPlainTextEdit(parent)), text_(static_cast<QPlainTextEdit*>(widget())) {
  // Tab moves the focus instead of inserting a tab character.
  text_->setTabChangesFocus(true);
  // The memo is at least four lines high plus 12 for frame and margins.
  text_->setMinimumHeight(text_->fontMetrics().lineSpacing() * 4 + 12);
  applyHeight();
  ui::Ref<ui::Control> target = &memo;
  QObject::connect(text_, &QPlainTextEdit::textChanged, context(), [this, target] {
    if (syncing_ || !target) return;
    const std::string text = fromQt(text_->toPlainText());
    // textChanged also fires for the view's own setPlainText. Besides the syncing_ check, this
    // equality check stops an unchanged text from being sent again.
    if (text == static_cast<ui::Memo&>(*target).text()) return;
    act([&] { ui::user::edit(*target, text); });
  });
}

bool MemoView::handlesKeyNatively(const QKeyEvent& event) const {
  const int k = event.key();
  if (event.modifiers() == Qt::NoModifier || event.modifiers() == Qt::ShiftModifier) {
    // Vertical movement stays in the widget, whether or not Shift is held to select.
    if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown) return true;
    // A line break in the middle of the text: the toolkit only appends, the widget inserts.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !text_->textCursor().atEnd() &&
        static_cast<ui::Memo&>(control()).wantReturns())
      return true;
  }
  return isTextEditingKey(event);
}

void MemoView::applyHeight() {
  // A height of 0 leaves only the minimum height, so the memo can take spare height in its
  // container.
  if (control().height() > 0) text_->setFixedHeight(control().height());
}

void MemoView::syncSpecific(ui::Change what) {
  auto& memo = static_cast<ui::Memo&>(control());
  if (what == ui::Change::Layout) applyHeight();
  if (what == ui::Change::ReadOnly) text_->setReadOnly(memo.readOnly());
  if (what != ui::Change::Text) return;
  const QString text = toQt(memo.text());
  // An equal text is not written again, so the caret stays where the user left it.
  if (text_->toPlainText() == text) return;
  SyncGuard guard(syncing_);
  // The caret's old position is taken before setPlainText resets it.
  const int position = text_->textCursor().position();
  const bool atEnd = text_->textCursor().atEnd();
  text_->setPlainText(text);
  QTextCursor cursor = text_->textCursor();
  // A caret at the end stays at the end. Otherwise the caret goes one past its old position,
  // capped at the new length. Position 5 becomes 6, but 5 in a new 3-character text becomes 3.
  cursor.setPosition(atEnd ? static_cast<int>(text.size()) : std::min(position + 1, static_cast<int>(text.size())));
  text_->setTextCursor(cursor);
}

// ---- date edits ----

DateEditView::DateEditView(FormWindow& window, ui::DateEdit& edit, QWidget* parent)
    : ControlView(window, edit, new QWidget(parent)),
      line_(new QLineEdit(widget())),
      calendarButton_(new QToolButton(widget())) {
  auto* row = new QHBoxLayout(widget());
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  row->addWidget(line_);
  row->addWidget(calendarButton_);
  line_->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
  // The line edit's fixed width fits a date at full length plus 16 for the frame.
  line_->setFixedWidth(line_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
  // The outer widget passes focus on to the line edit, which is also the focusTarget.
  widget()->setFocusProxy(line_);
  widget()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  calendarButton_->setText(QStringLiteral("▾"));
  calendarButton_->setObjectName(QStringLiteral("calendarButton"));
  calendarButton_->setFixedWidth(22);
  calendarButton_->setFocusPolicy(Qt::NoFocus);
  calendarButton_->setToolTip(QStringLiteral("Calendário"));
  QObject::connect(calendarButton_, &QToolButton::clicked, context(), [this] { openCalendar(); });
  // A paste or a drop changes the text without key strokes: take it as the user's edit.
  ui::Ref<ui::Control> target = &edit;
  QObject::connect(line_, &QLineEdit::textEdited, context(), [this, target](const QString& text) {
    if (syncing_ || !target) return;
    act([&] { ui::user::edit(*target, fromQt(text)); });
  });
}

QWidget* DateEditView::focusTarget() const { return line_; }

bool DateEditView::handlesKeyNatively(const QKeyEvent& event) const {
  // Only copy and select-all stay in the widget. Typing and deleting reach the toolkit as key
  // strokes.
  return event.matches(QKeySequence::Copy) || event.matches(QKeySequence::SelectAll);
}

void DateEditView::openCalendar() {
  auto& edit = static_cast<ui::DateEdit&>(control());
  // No popup opens while the edit, or any control above it, is disabled, or while the edit is
  // read-only.
  if (!edit.enabledInTree() || edit.readOnly()) return;
  auto* popup = new QWidget(widget(), Qt::Popup);
  // The popup deletes itself when it closes, either after a pick or when a click outside closes
  // it.
  popup->setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(popup);
  layout->setContentsMargins(1, 1, 1, 1);
  auto* calendar = new QCalendarWidget(popup);
  calendar->setGridVisible(true);
  // A control without a date leaves the calendar on its own default selection.
  if (const auto& date = edit.date()) calendar->setSelectedDate(QDate(date->year(), date->month(), date->day()));
  layout->addWidget(calendar);
  ui::Ref<ui::Control> target = &edit;
  // The popup is the connection's context, so the handler dies with the popup. The popup is closed
  // before the action, and the picked date is sent as a dd/MM/yyyy text edit.
  QObject::connect(calendar, &QCalendarWidget::clicked, popup, [this, popup, target](QDate picked) {
    popup->close();
    if (!target) return;
    const std::string text = fromQt(picked.toString(QStringLiteral("dd/MM/yyyy")));
    act([&] { ui::user::edit(*target, text); });
  });
  // The popup opens just below the edit's widget, in screen coordinates.
  popup->move(widget()->mapToGlobal(QPoint(0, widget()->height())));
  popup->show();
}

void DateEditView::syncSpecific(ui::Change what) {
  auto& edit = static_cast<ui::DateEdit&>(control());
  switch (what) {
    case ui::Change::Text:
    case ui::Change::Value:
      // Text and Value changes both show the control's text, written only when it differs.
      if (line_->text() != toQt(edit.text())) {
        SyncGuard guard(syncing_);
        line_->setText(toQt(edit.text()));
      }
      break;
    case ui::Change::ReadOnly:
      line_->setReadOnly(edit.readOnly());
      // A read-only edit also disables the calendar button, matching the check in openCalendar.
      calendarButton_->setEnabled(!edit.readOnly());
      break;
    default: break;
  }
}

}  // namespace apuracao::qt
