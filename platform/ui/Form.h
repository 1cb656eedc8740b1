// Forms: windows with a caption, key preview, focus, menus and a life of
// create, show, activate, close and destroy.
//
// Life of a form:
//
//   state          event                      function           next state
//   (constructing) owner.create<TForm>()      created()          hidden     OnCreate
//   hidden         show()                     show()             shown      OnShow, OnActivate, focus
//   hidden         showModal()                showModal()        modal      as show, then host loop
//   modal          modal result set or close  modalStep()        hidden     OnCloseQuery, OnClose
//   shown          close()                    close()            hidden     OnCloseQuery, OnClose(Hide)
//   shown          close() with action Free   close()/release()  destroyed  at the next safe point
//   any            owner destroys it          beforeDestruction  destroyed  OnDestroy
//
// A modal form's loop belongs to the host: it shows the form, then after every
// event calls modalStep(), which closes the form once a modal result is set
// (unless OnCloseQuery refuses or OnClose answers CloseAction::None, which
// clears the result and keeps the form open).
//
// Focus: the active control may be set while the form is hidden; its OnEnter
// runs when the form shows. A focus change runs OnExit of the old control and
// of its containers that do not hold the new one, then OnEnter of the new
// control's containers and of the control; a handler that moves the focus
// again ends the change where the handler left it.
//
// Keys (keyStroke): a shortcut of a pop-up menu of the focused control or of a
// container above it, else of the form's main menu, clicks its item and ends
// the stroke; Tab moves to the next tab stop; then OnKeyDown of the form (key
// preview) and of the control; then, for strokes that type a character,
// OnKeyPress of the form (key preview) and of the control, and the control's
// own handling (an edit inserts the character).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/ModalResult.h"

namespace apuracao::ui {

class Application;
class MainMenu;
class UiHost;

enum class CloseAction { None, Hide, Free, Minimize };
using CloseEvent = std::function<void(Component& sender, CloseAction& action)>;

class Form : public Control {
 public:
  // owner: the Application or another component owned (at some depth) by one.
  Form(Component& owner, std::string name, std::string className = {});

  // The class name the scripted host keys its modal scripts on ("TF_ApuracaoContabil").
  [[nodiscard]] const std::string& className() const { return className_; }
  [[nodiscard]] Application& application() const;
  [[nodiscard]] UiHost& host() const;

  [[nodiscard]] bool keyPreview() const { return keyPreview_; }
  void setKeyPreview(bool preview) { keyPreview_ = preview; }
  [[nodiscard]] MainMenu* menu() const;
  void setMenu(MainMenu* menu);

  // Focus.
  [[nodiscard]] Control* activeControl() const { return active_.get(); }
  // The control whose OnEnter ran last (the active control once the form shows).
  [[nodiscard]] Control* focusedControl() const { return focused_.get(); }
  // nullptr takes the focus away from every control (their OnExit runs).
  void setActiveControl(Control* control);
  void defocus() { setActiveControl(nullptr); }
  // Focusable controls in tab order, containers before what they hold.
  [[nodiscard]] std::vector<Control*> tabSequence() const;
  // Focuses the next (or previous) control after `from` that can take the
  // focus and, with checkTabStop, has a tab stop; wraps around.
  void selectNext(Control* from, bool forward = true, bool checkTabStop = true);

  // Life.
  void show();
  void hide();
  void close();
  ModalResult showModal();
  [[nodiscard]] bool isModal() const { return modal_; }
  [[nodiscard]] bool modalDone() const { return modalDone_; }
  [[nodiscard]] ModalResult modalResult() const { return modalResult_; }
  void setModalResult(ModalResult result);
  // One turn of the modal loop: closes the form when a modal result is set and
  // the form agrees. True once the loop should end.
  bool modalStep();
  [[nodiscard]] bool active() const { return isActive_; }
  void activate();
  void deactivate();
  // Destroys the form at the application's next safe point.
  void release();

  // User input.
  void keyStroke(Key key, Shift shift = {});
  // A typed character with no key stroke behind it (text input).
  void typeChar(char32_t ch);

  bool focusable() const override { return true; }
  void setVisible(bool visible) override;  // show() or hide()

  NotifyEvent onCreate;
  NotifyEvent onShow;
  NotifyEvent onHide;
  NotifyEvent onActivate;
  NotifyEvent onDeactivate;
  NotifyEvent onDestroy;
  CloseQueryEvent onCloseQuery;
  CloseEvent onClose;

 protected:
  void created() override;
  void beforeDestruction() override;

 private:
  void changeFocus(Control* to);
  bool closeQuery();
  bool dispatchShortCut(const ShortCut& shortCut);
  void pressChar(char32_t ch);

  std::string className_;
  bool keyPreview_ = false;
  Ref<MainMenu> menu_;
  Ref<Control> active_;
  Ref<Control> focused_;
  unsigned focusGeneration_ = 0;
  bool modal_ = false;
  bool modalDone_ = false;
  bool isActive_ = false;
  ModalResult modalResult_ = ModalResult::None;
};

}  // namespace apuracao::ui
