// Views of combo boxes, look-up combo boxes and radio groups. A pick in the
// widget is the toolkit's pick (user::choose), which runs the list's events
// in the toolkit's order; the widget then shows what the toolkit kept.
#pragma once

#include <vector>

#include "platform/qt/ControlView.h"
#include "platform/ui/Lists.h"
#include "platform/ui/LookupComboBox.h"

class QAbstractButton;
class QComboBox;
class QGridLayout;
class QGroupBox;

namespace apuracao::qt {

class ComboView : public ControlView {
 public:
  ComboView(FormWindow& window, ui::ComboBox& combo, QWidget* parent);
  [[nodiscard]] bool handlesKeyNatively(const QKeyEvent& event) const override;

 protected:
  void syncSpecific(ui::Change what) override;

 private:
  QComboBox* combo_;
};

class LookupView : public ControlView {
 public:
  LookupView(FormWindow& window, ui::LookupComboBox& lookup, QWidget* parent);
  [[nodiscard]] bool handlesKeyNatively(const QKeyEvent& event) const override;

 protected:
  void syncSpecific(ui::Change what) override;

 private:
  QComboBox* combo_;
};

class RadioGroupView : public ControlView {
 public:
  RadioGroupView(FormWindow& window, ui::RadioGroup& group, QWidget* parent);
  [[nodiscard]] QWidget* focusTarget() const override;
  [[nodiscard]] bool handlesKeyNatively(const QKeyEvent& event) const override;

 protected:
  void syncCaption() override;
  void syncSpecific(ui::Change what) override;

 private:
  void rebuildButtons();
  QGroupBox* box_;
  QGridLayout* grid_;
  std::vector<QAbstractButton*> buttons_;
  std::vector<std::string> shownItems_;
  int shownColumns_ = 0;
};

}  // namespace apuracao::qt
