/*
 * Drives a form's life and input: show, activate, close and showModal move it between hidden,
 * shown and modal states and tell the application which form is active or modal. Focus changes go
 * through changeFocus, which runs exit and enter handlers along the container chains and uses a
 * generation counter to stop when a handler refocuses. Key strokes pass through shortcuts, Tab,
 * OnKeyDown and then pressChar with OnKeyPress, and any handler can swallow the stroke by clearing
 * the key.
 */
#include "platform/ui/Form.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiHost.h"

namespace apuracao::ui {

// An empty class name falls back to the form's name; the base gets its own copy of name before it
// is moved.
Form::Form(Component& owner, std::string name, std::string className)
    : Control(owner, name), className_(className.empty() ? std::move(name) : std::move(className)) {
  Control::setVisible(false);
  setTabStop(false);
  applicationOf(*this);  // a form without an application could never be shown
}

Application& Form::application() const { return applicationOf(*this); }

UiHost& Form::host() const { return application().host(); }

MainMenu* Form::menu() const { return menu_.get(); }

void Form::setMenu(MainMenu* menu) {
  if (menu == menu_.get()) return;
  menu_ = menu;
  notify(Change::Items);
}

void Form::setVisible(bool visible) {
  if (visible) show();
  else hide();
}

// ---- focus ----

void Form::setActiveControl(Control* control) {
  if (control != nullptr && (control == this || control->form() != this))
    throw std::invalid_argument("Control " + control->name() + " is not on form " + name());
  // While hidden, only the choice is recorded and no OnExit or OnEnter runs; activate() carries it
  // out when the form shows.
  if (!visible()) {
    if (control == active_.get()) return;
    active_ = control;
    notify(Change::Focus);
    return;
  }
  if (control != nullptr && !control->canFocus())
    throw std::logic_error("Cannot focus a disabled or invisible control: " + control->name());
  changeFocus(control);
}

void Form::changeFocus(Control* to) {
  Control* from = focused_.get();
  active_ = to;
  if (from == to) return;
  // Each change takes a new generation; a handler that starts another change bumps it, and this
  // one stops at its next check.
  const unsigned generation = ++focusGeneration_;
  // The chain runs from the control up through its containers and stops below the form; nullptr
  // gives an empty chain.
  auto chainOf = [this](Control* c) {
    std::vector<Ref<Control>> chain;
    for (; c != nullptr && c != this; c = c->parent()) chain.emplace_back(c);
    return chain;
  };
  auto contains = [](const std::vector<Ref<Control>>& chain, Control* c) {
    return std::ranges::any_of(chain, [c](const Ref<Control>& r) { return r.get() == c; });
  };
  std::vector<Ref<Control>> fromChain = chainOf(from);
  std::vector<Ref<Control>> toChain = chainOf(to);
  // Exits run from the old control outward, skipping containers that also hold the new one: moving
  // between two edits on one panel exits and enters only the edits.
  focused_ = nullptr;
  for (Ref<Control>& c : fromChain) {
    if (!c || contains(toChain, c.get())) continue;
    try {
      c->exiting();
      if (c->onExit) c->onExit(*c);
    } catch (...) {
      // A failed exit (a value the field refuses) keeps the focus where it was.
      if (generation == focusGeneration_) {
        focused_ = from;
        active_ = from;
      }
      throw;
    }
    if (generation != focusGeneration_) return;  // the handler moved the focus itself
  }
  focused_ = to;
  notify(Change::Focus);
  // Enters run outermost first, so containers see OnEnter before the control they hold.
  for (auto it = toChain.rbegin(); it != toChain.rend(); ++it) {
    Ref<Control>& c = *it;
    if (!c || contains(fromChain, c.get())) continue;
    c->entering();
    if (c->onEnter) c->onEnter(*c);
    if (generation != focusGeneration_) return;
  }
}

std::vector<Control*> Form::tabSequence() const {
  std::vector<Control*> sequence;
  // Depth-first: every child is walked even when it cannot take focus itself, so a panel's edits
  // still appear.
  auto walk = [&](auto& self, const Control& container) -> void {
    for (Control* c : container.tabOrdered()) {
      if (c->focusable()) sequence.push_back(c);
      self(self, *c);
    }
  };
  walk(walk, *this);
  return sequence;
}

void Form::selectNext(Control* from, bool forward, bool checkTabStop) {
  std::vector<Control*> sequence = tabSequence();
  if (sequence.empty()) return;
  if (!forward) std::ranges::reverse(sequence);
  auto n = static_cast<std::ptrdiff_t>(sequence.size());
  auto start = std::ranges::find(sequence, from) - sequence.begin();  // n when absent: start from the first
  for (std::ptrdiff_t step = 1; step <= n; ++step) {
    // With [a, b, c] and from = b, start is 1 and the loop visits c, then a, then b, which is
    // skipped.
    Control* c = sequence[static_cast<std::size_t>((start + step) % n)];
    if (c == from) continue;
    if (c->canFocus() && (!checkTabStop || c->tabStop())) {
      setActiveControl(c);
      return;
    }
  }
}

// ---- life ----

void Form::created() {
  if (onCreate) onCreate(*this);
}

void Form::beforeDestruction() {
  if (modal_) application().popModal(*this);
  if (onDestroy) onDestroy(*this);
  if (application().activeForm() == this) application().setActiveForm(nullptr);
}

void Form::show() {
  if (visible()) {
    activate();
    return;
  }
  Control::setVisible(true);
  notify(Change::Shown);
  if (onShow) onShow(*this);
  // A modal form is left for host().showModal to display.
  if (!modal_) host().show(*this);
  activate();
}

void Form::hide() {
  if (!visible()) return;
  Control::setVisible(false);
  notify(Change::Shown);
  deactivate();
  if (onHide) onHide(*this);
}

void Form::activate() {
  if (isActive_ || !visible()) return;
  Application& app = application();
  if (Form* previous = app.activeForm(); previous != nullptr && previous != this) previous->deactivate();
  isActive_ = true;
  app.setActiveForm(this);
  notify(Change::Active);
  if (onActivate) onActivate(*this);
  // OnActivate may hide or deactivate the form, so the state is checked again before focusing.
  if (!isActive_ || !visible()) return;
  Control* target = active_.get();
  // The focus goes to the remembered active control if it can still take it, else to the first
  // focusable tab stop.
  if (target != nullptr && !target->canFocus()) target = nullptr;
  if (target == nullptr) {
    for (Control* c : tabSequence()) {
      if (c->tabStop() && c->canFocus()) {
        target = c;
        break;
      }
    }
  }
  if (target != focused_.get()) changeFocus(target);
}

void Form::deactivate() {
  if (!isActive_) return;
  isActive_ = false;
  if (application().activeForm() == this) application().setActiveForm(nullptr);
  notify(Change::Active);
  if (onDeactivate) onDeactivate(*this);
}

bool Form::closeQuery() {
  bool canClose = true;
  if (onCloseQuery) onCloseQuery(*this, canClose);
  return canClose;
}

void Form::close() {
  // A modal form only gets a Cancel result here; the next modalStep runs the close handlers and
  // hides it.
  if (modal_) {
    setModalResult(ModalResult::Cancel);
    return;
  }
  if (!closeQuery()) return;
  // Hide is the default action; OnClose may change it to None to keep the form, or to Free to
  // destroy it after hiding.
  CloseAction action = CloseAction::Hide;
  if (onClose) onClose(*this, action);
  if (action == CloseAction::None) return;
  hide();
  if (action == CloseAction::Free) release();
}

void Form::setModalResult(ModalResult result) { modalResult_ = result; }

bool Form::modalStep() {
  if (!modal_ || modalDone_) return modalDone_;
  if (modalResult_ == ModalResult::None) return false;
  // A refused close query leaves the action at None, so the result is cleared and the form stays
  // open until a new result is set.
  CloseAction action = CloseAction::None;
  if (closeQuery()) {
    action = CloseAction::Hide;
    if (onClose) onClose(*this, action);
  }
  if (action == CloseAction::None) {
    modalResult_ = ModalResult::None;
    return false;
  }
  modalDone_ = true;
  hide();
  notify(Change::ModalEnded);
  if (action == CloseAction::Free) release();
  return true;
}

ModalResult Form::showModal() {
  if (visible() || modal_) throw std::logic_error("Cannot make a visible window modal: " + name());
  Application& app = application();
  Ref<Form> previous = app.activeForm();
  modal_ = true;
  modalDone_ = false;
  modalResult_ = ModalResult::None;
  app.pushModal(*this);
  auto finish = [&] {
    modal_ = false;
    app.popModal(*this);
    if (visible()) hide();
    // The form that was active before the modal one regains activation if it still shows.
    if (previous && previous.get() != this && previous->visible()) previous->activate();
  };
  try {
    show();
    // A result set during show(), by OnShow or OnActivate, ends the form without entering the host
    // loop.
    if (!modalStep()) host().showModal(*this);
    if (!modalDone_) throw HostFailure("The host ended the modal loop of " + name() + " while the form was open");
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return modalResult_;
}

void Form::release() { application().queueRelease(*this); }

// ---- keys ----

bool Form::dispatchShortCut(const ShortCut& shortCut) {
  // The search climbs from the focused control through its parents, so a pop-up menu of a
  // container answers for the controls it holds.
  for (Control* c = focused_.get(); c != nullptr; c = c->parent()) {
    if (PopupMenu* popup = c->popupMenu()) {
      if (MenuItem* item = popup->findShortCut(shortCut)) {
        item->click();
        return true;
      }
    }
  }
  if (focused_.get() == nullptr && popupMenu() != nullptr) {
    if (MenuItem* item = popupMenu()->findShortCut(shortCut)) {
      item->click();
      return true;
    }
  }
  if (MainMenu* main = menu_.get()) {
    if (MenuItem* item = main->findShortCut(shortCut)) {
      item->click();
      return true;
    }
  }
  return false;
}

void Form::keyStroke(Key key, Shift shift) {
  if (key == Key::None) return;
  if (dispatchShortCut({key, shift})) return;
  // Shift+Tab moves backward; Ctrl+Tab and Alt+Tab fall through to the key handlers.
  if (key == Key::Tab && !shift.ctrl && !shift.alt) {
    selectNext(focused_.get(), !shift.shift, true);
    return;
  }
  Key k = key;
  if (keyPreview_ && onKeyDown) {
    onKeyDown(*this, k, shift);
    if (k == Key::None) return;
  }
  if (Ref<Control> target = focused_.get()) {
    if (target->onKeyDown) target->onKeyDown(*target, k, shift);
    if (k == Key::None || !target) return;
    target->keyDown(k, shift);
    if (k == Key::None) return;
  }
  if (char32_t ch = charOfKey(k, shift)) pressChar(ch);
}

void Form::typeChar(char32_t ch) {
  if (ch != 0) pressChar(ch);
}

void Form::pressChar(char32_t ch) {
  if (keyPreview_ && onKeyPress) {
    onKeyPress(*this, ch);
    if (ch == 0) return;
  }
  if (Ref<Control> target = focused_.get()) {
    if (target->onKeyPress) target->onKeyPress(*target, ch);
    if (ch == 0 || !target) return;
    target->keyPress(ch);
  }
}

}  // namespace apuracao::ui
