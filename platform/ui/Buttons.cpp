/*
 * Constructors only set the caption; the click methods change state. A button with a modal result
 * hands it to its form before the base click. Check boxes and radio buttons run the base click
 * only after a real change to checked.
 */
#include "platform/ui/Buttons.h"

#include "platform/ui/Form.h"

namespace apuracao::ui {

Button::Button(Component& owner, std::string name, std::string caption) : WinControl(owner, std::move(name), true) {
  setCaption(std::move(caption));
}

void Button::click() {
  if (modalResult_ != ModalResult::None)
    if (Form* f = form()) f->setModalResult(modalResult_);
  Control::click();
}

SpeedButton::SpeedButton(Component& owner, std::string name, std::string caption) : Control(owner, std::move(name)) {
  setCaption(std::move(caption));
}

Label::Label(Component& owner, std::string name, std::string caption) : Control(owner, std::move(name)) {
  setCaption(std::move(caption));
}

CheckBox::CheckBox(Component& owner, std::string name, std::string caption) : WinControl(owner, std::move(name), true) {
  setCaption(std::move(caption));
}

void CheckBox::assignChecked(bool checked, bool runClick) {
  // The same value means no notify and no click, so repeated setChecked calls are silent.
  if (checked == checked_) return;
  checked_ = checked;
  notify(Change::Checked);
  if (runClick) Control::click();
}

void CheckBox::click() {
  if (!readOnly()) setChecked(!checked_);
}

RadioButton::RadioButton(Component& owner, std::string name, std::string caption)
    : WinControl(owner, std::move(name), true) {
  setCaption(std::move(caption));
}

void RadioButton::setChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  notify(Change::Checked);
  // Unchecking stops here, so siblings cleared below neither click nor clear others.
  if (!checked) return;
  if (Control* p = parent()) {
    for (Control* sibling : p->controls())
      if (auto* radio = dynamic_cast<RadioButton*>(sibling); radio != nullptr && radio != this) radio->setChecked(false);
  }
  // Only the newly checked button runs the base click. For example, checking one of three clears
  // the other two without their clicks.
  Control::click();
}

void RadioButton::click() {
  if (!readOnly()) setChecked(true);
}

}  // namespace apuracao::ui
