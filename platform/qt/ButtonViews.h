// Views of buttons, tool buttons, labels, check boxes, radio buttons and the
// plain controls that only draw (bevels, captions).
#pragma once

#include "platform/qt/ControlView.h"
#include "platform/ui/Buttons.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class QToolButton;

namespace apuracao::qt {

// Push buttons take the focus through the toolkit's click, not Qt's mouse press.
class ButtonView : public ControlView {
 public:
  ButtonView(FormWindow& window, ui::Button& button, QWidget* parent);
  // Space presses the focused button, as on the desktop.
  [[nodiscard]] bool handlesKeyNatively(const QKeyEvent& event) const override;

 protected:
  void syncCaption() override;

 private:
  QPushButton* button_;
};

// Speed and tool-bar buttons: never focused, flat until hovered.
class SpeedButtonView : public ControlView {
 public:
  SpeedButtonView(FormWindow& window, ui::SpeedButton& button, QWidget* parent);

 protected:
  void syncCaption() override;

 private:
  QToolButton* button_;
};

class LabelView : public ControlView {
 public:
  LabelView(FormWindow& window, ui::Label& label, QWidget* parent);
  // The label's focus control, once every view exists.
  void attachBuddy(QWidget* buddy);

 protected:
  void syncCaption() override;

 private:
  QLabel* label_;
};

// Check boxes and radio buttons: the toolkit decides the checked state, the widget shows it.
class CheckableView : public ControlView {
 public:
  CheckableView(FormWindow& window, ui::CheckBox& box, QWidget* parent);
  CheckableView(FormWindow& window, ui::RadioButton& radio, QWidget* parent);
  [[nodiscard]] bool handlesKeyNatively(const QKeyEvent& event) const override;

 protected:
  void syncCaption() override;
  void syncSpecific(ui::Change what) override;

 private:
  void connectClick();
  QAbstractButton* button_;
};

// A control of no particular kind: its caption as text, or a separating line.
class PlainControlView : public ControlView {
 public:
  PlainControlView(FormWindow& window, ui::Control& control, QWidget* parent);

 protected:
  void syncCaption() override;

 private:
  QLabel* label_ = nullptr;
};

}  // namespace apuracao::qt
