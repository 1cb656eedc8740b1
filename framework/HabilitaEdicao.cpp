/*
 * Switches the handled data-entry controls between the editable and read-only look; any other
 * control returns untouched.
 */
#include "framework/HabilitaEdicao.h"

#include "framework/ControlKinds.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/LookupComboBox.h"

namespace apuracao::framework {
namespace {

bool handled(const ui::Control& control) {
  return dynamic_cast<const ui::Edit*>(&control) != nullptr ||      // edits and memos, plain and data-bound
         dynamic_cast<const ui::DateEdit*>(&control) != nullptr ||  // date edits, plain and data-bound
         dynamic_cast<const ui::DBComboBox*>(&control) != nullptr ||
         dynamic_cast<const ui::LookupComboBox*>(&control) != nullptr;
}

}  // namespace

void HabilitaEdicao(ui::Control& control, bool editable) {
  if (!handled(control)) return;
  if (editable) {
    control.setEnabled(true);
    control.setReadOnly(false);
    control.setTabStop(true);
    control.setColor(ui::Color::white());
  } else {
    control.setReadOnly(true);
    control.setTabStop(isMemo(control));
    control.setColor(ui::Color::menu());
  }
}

}  // namespace apuracao::framework
