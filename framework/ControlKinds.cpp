/*
 * Classifies components with dynamic_cast against the platform's control types, so subclasses
 * count as their base kind, and steps a grid's focused column with wrap-around.
 */
#include "framework/ControlKinds.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/DbControls.h"

namespace apuracao::framework {

bool isDataGrid(const ui::Component& component) { return dynamic_cast<const ui::DataGrid*>(&component) != nullptr; }

bool isDataBoundEdit(const ui::Component& component) {
  return dynamic_cast<const ui::DBEdit*>(&component) != nullptr ||
         dynamic_cast<const ui::DBMemo*>(&component) != nullptr;
}

bool isMemo(const ui::Component& component) { return dynamic_cast<const ui::Memo*>(&component) != nullptr; }

// With 3 visible columns and column 2 focused, (2 + 1) % 3 = 0 wraps to the first; a grid with no
// visible columns is left alone, which also avoids a modulo by zero.
void selectNextGridColumn(ui::DataGrid& grid) {
  const std::size_t count = grid.visibleColumns().size();
  if (count == 0) return;
  grid.setFocusedColumn((grid.focusedColumn() + 1) % count);
}

}  // namespace apuracao::framework
