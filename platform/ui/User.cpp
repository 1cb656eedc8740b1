/*
 * Runs each user action the way a user would, on a form the user can get at. Each action first
 * checks canReach or formReachable, then runs the whole action inside Application::dispatch and
 * reports through a captured flag whether it went through. Actions that focus first share
 * focusForUser, which sets the form's active control and reads focused() back, so a handler that
 * keeps the focus elsewhere cancels the rest of the action. The lambdas capture locals by
 * reference, and the flag is read right after dispatch returns, so the code relies on dispatch
 * running the lambda before it returns.
 */
#include "platform/ui/User.h"

#include <functional>

#include "platform/ui/Application.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Utf8.h"

namespace apuracao::ui::user {

namespace {
// A form is reachable only when it is visible and either no modal form is open or it is that modal
// form itself.
bool formReachable(const Form& form) {
  if (!form.visible()) return false;
  Form* modal = form.application().modalForm();
  return modal == nullptr || modal == &form;
}

// Focus as a mouse click gives it; false when the focus did not arrive.
bool focusForUser(Control& control) {
  Form* form = control.form();
  if (form == nullptr || !control.canFocus()) return false;
  // setActiveControl is called only when the focus is elsewhere, so focusing the control that
  // already holds the focus changes nothing.
  if (!control.focused()) form->setActiveControl(&control);
  // The result is read back rather than assumed, because a handler run by setActiveControl may
  // have moved the focus somewhere else.
  return control.focused();
}
}  // namespace

// Needs an owning form that is reachable, the control showing, and the control enabled together
// with every container above it.
bool canReach(const Control& control) {
  const Form* form = control.form();
  return form != nullptr && formReachable(*form) && control.showing() && control.enabledInTree();
}

bool focus(Control& control) {
  if (!canReach(control) || !control.canFocus()) return false;
  bool accepted = false;
  control.form()->application().dispatch([&] { accepted = focusForUser(control); });
  return accepted;
}

bool leave(Form& form) {
  if (!formReachable(form)) return false;
  // Answers true once dispatched, whether or not any control held the focus.
  form.application().dispatch([&] { form.defocus(); });
  return true;
}

bool click(Control& control) {
  if (!canReach(control)) return false;
  bool accepted = false;
  Ref<Control> target = &control;
  control.form()->application().dispatch([&] {
    // Only controls that take the focus on a click go through focusForUser; a tool button leaves
    // the focus where it was. When the focus does not arrive, the click is dropped and accepted
    // stays false.
    if (target->takesFocusOnClick() && !focusForUser(*target)) return;
    // target is tested again after the focus handlers have run, and the click is skipped when it
    // has become empty.
    if (!target) return;
    accepted = true;
    target->click();
  });
  return accepted;
}

bool click(MenuItem& item) {
  Form* form = dynamic_cast<Form*>(item.owner());
  // Walks up the owner chain until a Form turns up; the cast before the loop covers an item owned
  // directly by the form.
  for (Component* o = item.owner(); form == nullptr && o != nullptr; o = o->owner()) form = dynamic_cast<Form*>(o);
  // False for an item with no owning form, an item on an unreachable form, or an item that is not
  // clickable.
  if (form == nullptr || !formReachable(*form) || !item.clickable()) return false;
  form->application().dispatch([&] { item.click(); });
  return true;
}

bool doubleClick(Control& control) {
  if (!canReach(control)) return false;
  bool accepted = false;
  Ref<Control> target = &control;
  control.form()->application().dispatch([&] {
    // Unlike click, this tests focusable() rather than takesFocusOnClick(), so any focusable
    // control is focused before its double click.
    if (target->focusable() && !focusForUser(*target)) return;
    if (!target) return;
    accepted = true;
    target->dblClick();
  });
  return accepted;
}

bool type(Control& control, std::string_view text) {
  if (!canReach(control) || !control.canFocus()) return false;
  bool accepted = false;
  Form& form = *control.form();
  Ref<Control> target = &control;
  form.application().dispatch([&] {
    // If the focus does not arrive, no text is written and the action answers false.
    if (!focusForUser(*target)) return;
    accepted = target->userReplaceText(std::string(text));
  });
  // Leaving runs as a second dispatch, after the text is in. It is skipped when the control is
  // gone or the focus has already moved. For a data-bound edit, the typed text reaches the field
  // only here.
  if (target && target->focused()) form.application().dispatch([&] { form.defocus(); });
  return accepted;
}

bool edit(Control& control, std::string_view text) {
  if (!canReach(control) || !control.canFocus()) return false;
  bool accepted = false;
  Ref<Control> target = &control;
  control.form()->application().dispatch([&] {
    if (focusForUser(*target) && target) accepted = target->userReplaceText(std::string(text));
  });
  return accepted;
}

bool typeKeys(Control& control, std::string_view text) {
  // Focuses through focus(), which is a dispatch of its own, then dispatches each decoded code
  // point separately. Answers true even when key handlers swallow every character.
  if (!focus(control)) return false;
  Form& form = *control.form();
  for (char32_t cp : utf8::decode(std::string(text))) {
    form.application().dispatch([&] {
      // ASCII letters, digits and space become key strokes, with shift set only for upper case, so
      // "aX" sends letterKey('a') and then letterKey('X') with shift. Every other code point, such
      // as '!', '-' or 'é', goes through typeChar.
      bool upper = cp >= U'A' && cp <= U'Z';
      bool lower = cp >= U'a' && cp <= U'z';
      bool digit = cp >= U'0' && cp <= U'9';
      if (upper || lower || digit || cp == U' ')
        form.keyStroke(cp == U' ' ? Key::Space : letterKey(static_cast<char>(cp)), Shift{.shift = upper});
      else
        form.typeChar(cp);
    });
  }
  return true;
}

bool choose(Control& control, int index) {
  if (!canReach(control)) return false;
  bool accepted = false;
  Ref<Control> target = &control;
  control.form()->application().dispatch([&] {
    // The control is focused only when it is focusable and can take the focus now; otherwise the
    // choice goes ahead without moving the focus.
    if (target->focusable() && target->canFocus() && !focusForUser(*target)) return;
    if (!target) return;
    accepted = target->userChoose(index);
  });
  return accepted;
}

namespace {
// Focuses the grid as a click on it would, then runs the grid action.
bool onGrid(DataGrid& grid, const std::function<bool()>& action) {
  if (!canReach(grid)) return false;
  bool accepted = false;
  Ref<Control> target = &grid;
  grid.form()->application().dispatch([&] {
    // A grid that cannot take the focus now still gets the action; only a focus attempt that fails
    // abandons it.
    if (grid.canFocus() && !focusForUser(grid)) return;
    if (target) accepted = action();
  });
  return accepted;
}
}  // namespace

bool selectRow(DataGrid& grid, std::size_t row) {
  return onGrid(grid, [&] { return grid.userSelectRow(row); });
}

bool clickTitle(DataGrid& grid, std::size_t column) {
  return onGrid(grid, [&] { return grid.userClickTitle(column); });
}

bool editCell(DataGrid& grid, std::size_t row, std::size_t column, std::string_view text) {
  return onGrid(grid, [&] { return grid.userEditCell(row, column, std::string(text)); });
}

bool closeWindow(Form& form) {
  if (!formReachable(form)) return false;
  // Answers true once dispatched, even when OnCloseQuery keeps the form open.
  form.application().dispatch([&] { form.close(); });
  return true;
}

bool pressKey(Form& form, Key key, Shift shift) {
  if (!formReachable(form)) return false;
  // Answers true once dispatched, whatever the form does with the key.
  form.application().dispatch([&] { form.keyStroke(key, shift); });
  return true;
}

}  // namespace apuracao::ui::user
