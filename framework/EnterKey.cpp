/*
 * Turns a carriage return in the form's key preview into focus movement, clearing the key whenever
 * it is consumed.
 */
#include "framework/EnterKey.h"

#include "framework/ControlKinds.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Form.h"

namespace apuracao::framework {

void moveOnEnter(ui::Form& form, char32_t& key, EnterKeepers keepers) {
  if (key != U'\r') return;
  ui::Control* control = form.activeControl();
  // The grid test comes before the memo test, so a grid always swallows Enter and moves columns,
  // whatever the keepers say.
  if (auto* grid = dynamic_cast<ui::DataGrid*>(control)) {
    key = 0;
    selectNextGridColumn(*grid);
    return;
  }
  // A memo keeps the key only when keepers.memos is set, so Enter stays a line break; a null
  // active control falls through to selectNext.
  if (control != nullptr && keepers.memos && isMemo(*control)) return;
  key = 0;
  form.selectNext(control, true, true);
}

}  // namespace apuracao::framework
