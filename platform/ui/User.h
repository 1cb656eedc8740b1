// What a user does to a form: focus a control, click, type, pick an item,
// press a key. Tests and renderers call these same functions, so both drive
// the code through the same events in the same order.
//
// Each action runs through Application::dispatch (failures reach the
// application's exception handler, a modal form closes once its result is
// set) and answers whether the user could do it at all: a control that is
// hidden, disabled (itself or a container above it), on a hidden form or on a
// form below an open modal form ignores the action.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/Keys.h"

namespace apuracao::ui {
class Control;
class DataGrid;
class Form;
class MenuItem;
}  // namespace apuracao::ui

namespace apuracao::ui::user {

// Whether the user can reach the control now.
bool canReach(const Control& control);

// Puts the focus in the control (OnExit of the old one, then OnEnter).
bool focus(Control& control);
// Takes the focus away from every control of the form (OnExit runs).
bool leave(Form& form);
// A click: buttons, check boxes and radio buttons take the focus first; the
// click is abandoned when the focus did not arrive (an OnExit check kept it).
bool click(Control& control);
bool click(MenuItem& item);
bool doubleClick(Control& control);
// Focus, replace the whole text (one OnChange), then leave the control.
bool type(Control& control, std::string_view text);
// Focus, then replace the whole text; the focus stays (what a renderer sends as the user edits).
bool edit(Control& control, std::string_view text);
// Focus, then one key stroke per character (key handlers may swallow them); the focus stays.
bool typeKeys(Control& control, std::string_view text);
// Focus, then pick item `index` of a list, combo box, radio group, page or tab control.
bool choose(Control& control, int index);
// Grid rows, titles and cells.
bool selectRow(DataGrid& grid, std::size_t row);
bool clickTitle(DataGrid& grid, std::size_t column);
bool editCell(DataGrid& grid, std::size_t row, std::size_t column, std::string_view text);
// The window's close button (or Alt+F4): Form::close, so OnCloseQuery and OnClose decide.
bool closeWindow(Form& form);
// A key stroke on the form that holds the focus.
bool pressKey(Form& form, Key key, Shift shift = {});

}  // namespace apuracao::ui::user
