// Buttons, speed and tool-bar buttons, labels, check boxes and radio buttons.
//
// Speed and tool-bar buttons never take the focus, so a click on them leaves
// the edit being typed in focused (its OnExit does not run); push buttons,
// check boxes and radio buttons take the focus before their click.
// Check boxes and radio buttons run OnClick whenever their checked state
// changes, from a click or from code, as the original toolkit did.
#pragma once

#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/ModalResult.h"

namespace apuracao::ui {

class Button : public WinControl {
 public:
  Button(Component& owner, std::string name, std::string caption = {});
  // Set: a click also sets the form's modal result.
  [[nodiscard]] ModalResult modalResult() const { return modalResult_; }
  void setModalResult(ModalResult result) { modalResult_ = result; }
  void click() override;

 private:
  ModalResult modalResult_ = ModalResult::None;
};

class SpeedButton : public Control {
 public:
  SpeedButton(Component& owner, std::string name, std::string caption = {});
};

// A button of a tool bar.
class ToolButton : public SpeedButton {
 public:
  using SpeedButton::SpeedButton;
};

class Label : public Control {
 public:
  Label(Component& owner, std::string name, std::string caption = {});
  // The control a click on the label (or its mnemonic) focuses.
  [[nodiscard]] Control* focusControl() const { return focusControl_.get(); }
  void setFocusControl(Control* control) { focusControl_ = control; }

 private:
  Ref<Control> focusControl_;
};

class CheckBox : public WinControl {
 public:
  CheckBox(Component& owner, std::string name, std::string caption = {});
  [[nodiscard]] bool checked() const { return checked_; }
  void setChecked(bool checked) { assignChecked(checked, true); }
  void click() override;  // toggles (read-only boxes stay as they are)

 protected:
  void assignChecked(bool checked, bool runClick);

 private:
  bool checked_ = false;
};

// Radio buttons exclude the other radio buttons of the same parent.
class RadioButton : public WinControl {
 public:
  RadioButton(Component& owner, std::string name, std::string caption = {});
  [[nodiscard]] bool checked() const { return checked_; }
  void setChecked(bool checked);
  void click() override;  // checks it

 private:
  bool checked_ = false;
};

}  // namespace apuracao::ui
