// How the Enter key moves through a window's fields, shared by the base
// windows' `FormKeyPress`: Enter in an ordinary control is swallowed and moves
// the focus to the next tab stop; in a data grid it moves to the grid's next
// column, from the last back to the first; in a memo it is a line break,
// except in list windows, which treat memos like any other control.
#pragma once

namespace apuracao::ui {
class Form;
}

namespace apuracao::framework {

struct EnterKeepers {
  bool memos = false;
};

// Handles a character that reached the form's key preview; sets it to 0 when it was used.
void moveOnEnter(ui::Form& form, char32_t& key, EnterKeepers keepers);

}  // namespace apuracao::framework
