/*
 * Data-bound editors, each pairing a toolkit control with a DataBound whose FieldLink calls back
 * into it. Constructors hand the link a refresh callback that runs load(), and the text and date
 * editors also an update callback that writes a pending value. load() copies the field's value
 * into the control; user actions first ask link_.startEdit() and then write to the field, usually
 * followed by load() so the control shows the value as the field stored it. DBTextEdit is compiled
 * here for Edit and Memo only.
 */
#include "platform/ui/DbControls.h"

#include "platform/ui/Form.h"

namespace apuracao::ui {

// ---- edits and memos ----

template <class EditBase>
DBTextEdit<EditBase>::DBTextEdit(Component& owner, std::string name)
    : EditBase(owner, std::move(name)),
      DataBound([this](const db::Field* changed) { load(changed); }, [this] { updateRecord(); }) {}

template <class EditBase>
void DBTextEdit<EditBase>::load(const db::Field* changed) {
  db::Field* f = field();
  // A refresh for another field is ignored; a null field means the whole record and always
  // reloads.
  if (changed != nullptr && changed != f) return;
  this->setText(f != nullptr ? f->text() : std::string());
  // A loaded value is not a user change, so updateRecord() will not write it back.
  this->setModified(false);
}

template <class EditBase>
bool DBTextEdit<EditBase>::userMayEdit() {
  return !this->readOnly() && link_.startEdit();
}

template <class EditBase>
void DBTextEdit<EditBase>::updateRecord() {
  db::Field* f = field();
  if (f == nullptr || !this->modified()) return;
  // Equal text skips startEdit(), so an unchanged edit never puts the dataset in edit state.
  if (f->text() != this->text()) {
    if (!link_.startEdit()) return;
    f->setText(this->text());
  }
  this->setModified(false);
  load(nullptr);  // shows the value as the field keeps it
}

template <class EditBase>
void DBTextEdit<EditBase>::exiting() {
  EditBase::exiting();
  // The base runs first so its own leave handling is done before the text is written.
  updateRecord();
}

template <class EditBase>
std::string DBTextEdit<EditBase>::displayMaskedText() const {
  // The control's own mask wins; otherwise the field's mask formats the raw text.
  if (!this->editMask().empty()) return this->displayText();
  db::Field* f = field();
  return applyEditMask(f != nullptr ? f->editMask : std::string(), this->text());
}

template class DBTextEdit<Edit>;
template class DBTextEdit<Memo>;

// ---- check boxes ----

DBCheckBox::DBCheckBox(Component& owner, std::string name, std::string caption)
    : CheckBox(owner, std::move(name), std::move(caption)), DataBound([this](const db::Field*) { load(); }) {}

void DBCheckBox::setValues(std::string checked, std::string unchecked) {
  valueChecked_ = std::move(checked);
  valueUnchecked_ = std::move(unchecked);
  load();
}

void DBCheckBox::load() {
  db::Field* f = field();
  bool checked = false;
  if (f != nullptr && !f->isNull())
    checked = f->type() == db::FieldType::Boolean ? f->asBoolean() : f->text() == valueChecked_;
  assignChecked(checked, true);
}

void DBCheckBox::click() {
  if (readOnly() || !link_.startEdit()) return;
  db::Field* f = field();
  bool next = !checked();
  // A Boolean field stores the flag itself; any other field stores one of the two configured
  // texts.
  if (f->type() == db::FieldType::Boolean) f->setValue(next);
  else f->setText(next ? valueChecked_ : valueUnchecked_);
  load();  // the change of state runs OnClick
}

// ---- radio groups ----

DBRadioGroup::DBRadioGroup(Component& owner, std::string name, std::string caption)
    : RadioGroup(owner, std::move(name), std::move(caption)), DataBound([this](const db::Field*) { load(); }) {}

void DBRadioGroup::setItems(std::vector<std::string> items, std::vector<std::string> values) {
  RadioGroup::setItems(std::move(items), std::move(values));
  load();
}

void DBRadioGroup::load() {
  db::Field* f = field();
  // A null or missing field selects no item (-1).
  setItemIndex(f == nullptr || f->isNull() ? -1 : indexOfValue(f->text()));
}

bool DBRadioGroup::userChoose(int index) {
  // The index is range-checked before startEdit(), so a bad pick never puts the dataset in edit
  // state.
  if (readOnly() || index < 0 || index >= static_cast<int>(items().size()) || !link_.startEdit()) return false;
  field()->setText(valueAt(index));
  load();
  click();
  return true;
}

// ---- combo boxes ----

DBComboBox::DBComboBox(Component& owner, std::string name)
    : ComboBox(owner, std::move(name)), DataBound([this](const db::Field*) { load(); }) {}

void DBComboBox::setItems(std::vector<std::string> items, std::vector<std::string> values) {
  ComboBox::setItems(std::move(items), std::move(values));
  load();
}

void DBComboBox::load() {
  db::Field* f = field();
  if (f == nullptr || f->isNull()) {
    setItemIndex(-1);
    return;
  }
  int index = indexOfValue(f->text());
  setItemIndex(index);
  // A DropDown combo still shows a value missing from its items; a DropDownList is left with no
  // selection.
  if (index < 0 && style() == ComboStyle::DropDown) setTextOnly(f->text());
}

bool DBComboBox::userChoose(int index) {
  if (readOnly() || index < 0 || index >= static_cast<int>(items().size()) || !link_.startEdit()) return false;
  // Events run in this order: onDropDown, the write, onChange only when the index changed, click,
  // onCloseUp.
  if (onDropDown) onDropDown(*this);
  bool changed = index != itemIndex();
  field()->setText(valueAt(index));
  load();
  if (changed && onChange) onChange(*this);
  click();
  if (onCloseUp) onCloseUp(*this);
  return true;
}

bool DBComboBox::userReplaceText(const std::string& text) {
  if (readOnly()) return false;
  // Text equal to an item caption goes through userChoose, so the item's stored value is written
  // rather than its caption.
  for (std::size_t i = 0; i < items().size(); ++i)
    if (items()[i] == text) return userChoose(static_cast<int>(i));
  // A DropDownList accepts only item captions; free text is refused.
  if (style() == ComboStyle::DropDownList || !link_.startEdit()) return false;
  field()->setText(text);
  load();
  if (onChange) onChange(*this);
  return true;
}

// ---- date edits ----

DBDateEdit::DBDateEdit(Component& owner, std::string name)
    : DateEdit(owner, std::move(name)), DataBound([this](const db::Field*) { load(); }, [this] {
        // Commits the typed text first so updateRecord() also writes a date still being typed.
        commitText();
        write();
      }) {}

void DBDateEdit::load() {
  db::Field* f = field();
  setDate(f == nullptr || f->isNull() ? std::nullopt : std::optional<db::Date>(f->asDate()));
}

bool DBDateEdit::userMayEdit() { return !readOnly() && link_.startEdit(); }

void DBDateEdit::write() {
  db::Field* f = field();
  if (f == nullptr) return;
  std::optional<db::Date> stored = f->isNull() ? std::nullopt : std::optional<db::Date>(f->asDate());
  // An unchanged date writes nothing and does not start editing.
  if (stored == date()) return;
  if (!link_.startEdit()) {
    // When editing is refused the control reverts to the stored date.
    load();
    return;
  }
  if (date()) f->setValue(*date());
  else f->clear();
  load();
}

bool DBDateEdit::userReplaceText(const std::string& text) {
  // Writes only when the base accepted the text.
  if (!DateEdit::userReplaceText(text)) return false;
  write();
  return true;
}

void DBDateEdit::exiting() {
  DateEdit::exiting();
  write();
}

}  // namespace apuracao::ui
