// The kinds of control the base windows treat apart (data grids, data-bound
// edits, memos), named once so that every base window asks the same question.
#pragma once

namespace apuracao::ui {
class Component;
class DataGrid;
}  // namespace apuracao::ui

namespace apuracao::framework {

[[nodiscard]] bool isDataGrid(const ui::Component& component);
// A data-bound single-line edit or memo: its typed text goes into the record when the focus leaves it.
[[nodiscard]] bool isDataBoundEdit(const ui::Component& component);
// Plain and data-bound memos.
[[nodiscard]] bool isMemo(const ui::Component& component);

// Moves a data grid's focused column to the next visible one, from the last back to the first.
void selectNextGridColumn(ui::DataGrid& grid);

}  // namespace apuracao::framework
