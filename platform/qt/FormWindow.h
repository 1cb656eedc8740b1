// The window of one toolkit form.
//
// The window observes the form (changes of everything the form owns reach it)
// and keeps one view per control. Structure changes (controls created,
// re-parented or destroyed after the window was built) rebuild the widgets
// at the next turn of the event loop; the components keep all state, so a
// rebuild loses nothing.
//
// Keys: a stroke that a toolkit menu shortcut takes, or that the focused
// widget does not edit itself (Enter, Escape, Tab, F-keys, grid navigation),
// goes to the toolkit as Form::keyStroke through ui::user::pressKey; text
// editing stays in the widget and reaches the control as the user's edit,
// after a typed character passed the key handlers in the toolkit's order.
// Focus: a widget that gets the focus from the user focuses its control
// (OnExit, OnEnter); the toolkit's focus, when it differs, wins.
//
// Life:
//   state     event                         next
//   built     form shown (Change::Shown)    visible
//   visible   form hidden                   hidden (window kept)
//   any       runModal()                    modal loop until the form's ModalEnded
//   any       form Destroying               detached, deleted later
#pragma once

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/Form.h"

class QEventLoop;
class QKeyEvent;
class QMenuBar;

namespace apuracao::qt {

class ControlView;
class QtHost;

class FormWindow : public QWidget {
 public:
  FormWindow(QtHost& host, ui::Form& form);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // nullptr once the form is destroyed.
  [[nodiscard]] ui::Form* form() const { return form_.get(); }
  [[nodiscard]] ControlView* viewOf(const ui::Control* control) const;
  // The view whose widget holds this widget, or nullptr.
  [[nodiscard]] ControlView* viewAt(const QWidget* widget) const;
  // The widget of a control by its component name (tests, screenshots).
  [[nodiscard]] QWidget* widgetOf(std::string_view controlName) const;

  // Shows the window, sized to its content the first time.
  void present();
  // Runs a modal loop until the form's modal loop is over or the form is gone.
  void runModal();
  // After every user action: shows every control's state again and the toolkit's focus.
  void afterAction();
  void syncFocus();
  // Builds the widgets again now, if the component tree changed since they were built.
  void flushRebuild();

  // From the host's event filter; true when the event was used.
  bool keyPressed(QWidget* target, QKeyEvent& event);
  bool shortcutOverride(QKeyEvent& event);
  void focusArrived(QWidget* target, Qt::FocusReason reason);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void observe(const ui::ChangeEvent& event);
  void rebuild();
  void scheduleRebuild();
  void rebuildMenus();
  void buildChildren(ui::Control& container, QWidget& area, ControlView* containerView);
  void registerView(std::unique_ptr<ControlView> view);
  void dropView(const ui::Control* control);
  void connectPopup(ControlView& view);
  void showPopup(ui::Control* control, QPoint globalPos);
  void detach();
  void buryLater(std::unique_ptr<ControlView> view);
  [[nodiscard]] bool toolkitHasShortCut(ui::Key key, ui::Shift shift) const;
  bool typedNatively(QWidget* target, ui::Control& control, QKeyEvent& event);

  QtHost& host_;
  ui::Ref<ui::Form> form_;
  ui::Subscription subscription_;
  std::map<const ui::Control*, std::unique_ptr<ControlView>> views_;
  std::map<const QWidget*, ControlView*> byWidget_;
  // Views dropped while one of their signals may still be running; freed at the next turn.
  std::vector<std::unique_ptr<ControlView>> graveyard_;
  QPointer<QWidget> content_;
  QPointer<QMenuBar> menuBar_;
  QEventLoop* modalLoop_ = nullptr;
  bool rebuildPending_ = false;
  bool menusPending_ = false;
  bool presented_ = false;
  bool replaying_ = false;  // a replaced character on its way to the widget
};

}  // namespace apuracao::qt
