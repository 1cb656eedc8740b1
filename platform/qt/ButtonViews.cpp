/*
 * Builds the widgets for push buttons, tool buttons, labels, check boxes, radio buttons and plain
 * drawn controls, then hands each one to ControlView. A user's click never changes the control
 * directly. Each connection holds a Ref to the control, skips the click if that control is gone,
 * and routes it through act() to ui::user::click, after which the window shows the state again.
 * Checkable views ignore clicks while syncing_ is set, because in those moments it is the view
 * writing the toolkit's checked state back into the widget. Labels show the mnemonic form of their
 * caption only once a buddy is attached.
 */
#include "platform/qt/ButtonViews.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "platform/qt/QtText.h"
#include "platform/ui/User.h"

namespace apuracao::qt {

ButtonView::ButtonView(FormWindow& window, ui::Button& button, QWidget* parent)
    : ControlView(window, button, new QPushButton(parent)), button_(static_cast<QPushButton*>(widget())) {
  // TabFocus only: a mouse press does not move the focus here, because focus follows from the
  // toolkit's handling of the click.
  button_->setFocusPolicy(Qt::TabFocus);
  // With auto-default off, Qt does not make the focused button the dialog's default button, which
  // Return would then press behind the toolkit's back.
  button_->setAutoDefault(false);
  button_->setMinimumWidth(88);
  // The lambda captures a Ref rather than the reference, so a click that arrives after the control
  // is destroyed does nothing.
  ui::Ref<ui::Control> target = &button;
  // Using context() as the connection context ends the connection together with the view, so
  // `this` is never called once the view is gone.
  QObject::connect(button_, &QPushButton::clicked, context(), [this, target] {
    if (target) act([&] { ui::user::click(*target); });
  });
}

bool ButtonView::handlesKeyNatively(const QKeyEvent& event) const {
  // Only an unmodified Space stays in the widget. Shift+Space or Ctrl+Space go to the toolkit as
  // key strokes.
  return event.key() == Qt::Key_Space && event.modifiers() == Qt::NoModifier;
}

void ButtonView::syncCaption() { button_->setText(toQt(control().caption())); }

SpeedButtonView::SpeedButtonView(FormWindow& window, ui::SpeedButton& button, QWidget* parent)
    : ControlView(window, button, new QToolButton(parent)), button_(static_cast<QToolButton*>(widget())) {
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setAutoRaise(true);
  button_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ui::Ref<ui::Control> target = &button;
  QObject::connect(button_, &QToolButton::clicked, context(), [this, target] {
    if (target) act([&] { ui::user::click(*target); });
  });
}

void SpeedButtonView::syncCaption() { button_->setText(toQt(control().caption())); }

LabelView::LabelView(FormWindow& window, ui::Label& label, QWidget* parent)
    : ControlView(window, label, new QLabel(parent)), label_(static_cast<QLabel*>(widget())) {}

// The caption is set again because syncCaption's choice between mnemonic and plain text depends on
// whether a buddy exists.
void LabelView::attachBuddy(QWidget* buddy) {
  label_->setBuddy(buddy);
  syncCaption();
}

void LabelView::syncCaption() {
  // Only a label with a buddy has a mnemonic to underline.
  label_->setText(label_->buddy() != nullptr ? toQt(control().caption()) : withoutMnemonic(control().caption()));
}

CheckableView::CheckableView(FormWindow& window, ui::CheckBox& box, QWidget* parent)
    : ControlView(window, box, new QCheckBox(parent)), button_(static_cast<QAbstractButton*>(widget())) {
  connectClick();
}

CheckableView::CheckableView(FormWindow& window, ui::RadioButton& radio, QWidget* parent)
    : ControlView(window, radio, new QRadioButton(parent)), button_(static_cast<QAbstractButton*>(widget())) {
  button_->setAutoExclusive(false);  // the toolkit unchecks the siblings
  connectClick();
}

void CheckableView::connectClick() {
  button_->setFocusPolicy(Qt::TabFocus);
  ui::Ref<ui::Control> target = &control();
  QObject::connect(button_, &QAbstractButton::clicked, context(), [this, target] {
    // A signal raised while the view writes into the widget is not the user's, so it is dropped.
    if (syncing_ || !target) return;
    act([&] { ui::user::click(*target); });
  });
}

bool CheckableView::handlesKeyNatively(const QKeyEvent& event) const {
  return event.key() == Qt::Key_Space && event.modifiers() == Qt::NoModifier;
}

void CheckableView::syncCaption() { button_->setText(toQt(control().caption())); }

void CheckableView::syncSpecific(ui::Change what) {
  if (what != ui::Change::Checked) return;
  bool checked = false;
  // The getter depends on the control's kind. A control of any other kind leaves the widget
  // unchecked.
  if (auto* box = dynamic_cast<ui::CheckBox*>(&control())) checked = box->checked();
  else if (auto* radio = dynamic_cast<ui::RadioButton*>(&control())) checked = radio->checked();
  // The guard keeps clicked handlers from treating this write as a user action. It restores the
  // previous flag when it goes out of scope.
  SyncGuard guard(syncing_);
  button_->setChecked(checked);
}

PlainControlView::PlainControlView(FormWindow& window, ui::Control& control, QWidget* parent)
    : ControlView(window, control, control.caption().empty() ? static_cast<QWidget*>(new QFrame(parent))
                                                             : static_cast<QWidget*>(new QLabel(parent))) {
  // QLabel derives from QFrame, so the first cast succeeds for both widgets. The second cast is
  // what picks out the bare frame built for an empty caption, which is drawn as a sunken
  // horizontal line.
  if (auto* frame = qobject_cast<QFrame*>(widget()); frame != nullptr && qobject_cast<QLabel*>(frame) == nullptr) {
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
  } else {
    label_ = qobject_cast<QLabel*>(widget());
  }
}

void PlainControlView::syncCaption() {
  // label_ stays null for the separator line, which has no text to show.
  if (label_ != nullptr) label_->setText(withoutMnemonic(control().caption()));
}

}  // namespace apuracao::qt
