/*
 * Picks the Qt view class for a toolkit control by trying dynamic_cast against each kind in a
 * fixed order, and the first match wins. The order matters wherever one kind derives from another,
 * because a kind tested earlier takes the control. A more derived kind therefore has to come
 * before its base. A control that matches none of the kinds still gets a view, so makeView never
 * returns null.
 */
#include "platform/qt/ViewFactory.h"

#include "platform/qt/ButtonViews.h"
#include "platform/qt/ContainerViews.h"
#include "platform/qt/EditViews.h"
#include "platform/qt/GridView.h"
#include "platform/qt/ListViews.h"

namespace apuracao::qt {

std::unique_ptr<ControlView> makeView(FormWindow& window, ui::Control& control, QWidget& parent) {
  // Each branch passes the control cast to its kind, so the view binds to that kind's interface.
  if (auto* grid = dynamic_cast<ui::DataGrid*>(&control)) return std::make_unique<GridView>(window, *grid, &parent);
  if (auto* memo = dynamic_cast<ui::Memo*>(&control)) return std::make_unique<MemoView>(window, *memo, &parent);
  if (auto* edit = dynamic_cast<ui::Edit*>(&control)) return std::make_unique<LineEditView>(window, *edit, &parent);
  if (auto* date = dynamic_cast<ui::DateEdit*>(&control)) return std::make_unique<DateEditView>(window, *date, &parent);
  if (auto* lookup = dynamic_cast<ui::LookupComboBox*>(&control))
    return std::make_unique<LookupView>(window, *lookup, &parent);
  if (auto* combo = dynamic_cast<ui::ComboBox*>(&control)) return std::make_unique<ComboView>(window, *combo, &parent);
  if (auto* group = dynamic_cast<ui::RadioGroup*>(&control))
    return std::make_unique<RadioGroupView>(window, *group, &parent);
  // Check boxes and radio buttons share CheckableView.
  if (auto* box = dynamic_cast<ui::CheckBox*>(&control)) return std::make_unique<CheckableView>(window, *box, &parent);
  if (auto* radio = dynamic_cast<ui::RadioButton*>(&control))
    return std::make_unique<CheckableView>(window, *radio, &parent);
  if (auto* button = dynamic_cast<ui::Button*>(&control)) return std::make_unique<ButtonView>(window, *button, &parent);
  if (auto* speed = dynamic_cast<ui::SpeedButton*>(&control))
    return std::make_unique<SpeedButtonView>(window, *speed, &parent);
  if (auto* label = dynamic_cast<ui::Label*>(&control)) return std::make_unique<LabelView>(window, *label, &parent);
  if (auto* pages = dynamic_cast<ui::PageControl*>(&control))
    return std::make_unique<PageControlView>(window, *pages, &parent);
  if (auto* sheet = dynamic_cast<ui::TabSheet*>(&control)) return std::make_unique<TabSheetView>(window, *sheet, &parent);
  if (auto* tabs = dynamic_cast<ui::TabControl*>(&control)) return std::make_unique<TabControlView>(window, *tabs, &parent);
  if (auto* bar = dynamic_cast<ui::ToolBar*>(&control)) return std::make_unique<ToolBarView>(window, *bar, &parent);
  if (auto* box = dynamic_cast<ui::GroupBox*>(&control)) return std::make_unique<GroupBoxView>(window, *box, &parent);
  // A Panel, or any other control that has child controls, gets a PanelView so that its children
  // have a container. It is given the control as a plain Control.
  if (dynamic_cast<ui::Panel*>(&control) != nullptr || !control.controls().empty())
    return std::make_unique<PanelView>(window, control, &parent);
  // Leaf controls of any other kind get a PlainControlView.
  return std::make_unique<PlainControlView>(window, control, &parent);
}

}  // namespace apuracao::qt
