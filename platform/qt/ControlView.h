// A control's widget, kept in step with the control.
//
// Component → widget: the form window observes the form and hands each change
// of a control to its view, which reads the new state from the control.
// Widget → component: a view turns what the user did to its widget into the
// toolkit's user actions (ui::user), then shows the control's state again,
// since the toolkit may have refused or changed what the user did.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "platform/ui/Change.h"
#include "platform/ui/Control.h"

class QKeyEvent;

namespace apuracao::qt {

class FormWindow;

class ControlView {
 public:
  ControlView(FormWindow& window, ui::Control& control, QWidget* widget);
  virtual ~ControlView();
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  // Valid while the view lives: the window drops a view when its control goes.
  [[nodiscard]] ui::Control& control() const { return *control_; }
  [[nodiscard]] QWidget* widget() const { return widget_; }
  // The widget that holds the keyboard focus for the control.
  [[nodiscard]] virtual QWidget* focusTarget() const { return widget_; }
  // Where a container's children go; nullptr for controls that hold none.
  [[nodiscard]] virtual QWidget* childArea() const { return nullptr; }
  // Whether the widget edits text itself for this key (caret, selection,
  // clipboard); other keys go to the toolkit as key strokes.
  [[nodiscard]] virtual bool handlesKeyNatively(const QKeyEvent& /*event*/) const { return false; }
  // Whether the widget shows now: the control is visible (and, for some kinds, has something to show).
  [[nodiscard]] virtual bool shows() const { return control().visible(); }
  // Whether the layout gives the control the spare height (grids, memos, pages).
  [[nodiscard]] virtual bool stretches() const { return false; }

  void sync(ui::Change what);
  void syncAll();
  // After a user action on any control: show this control's state again.
  virtual void refresh() { syncAll(); }

 protected:
  // The kind-specific part of sync; `what` is never one the base handles.
  virtual void syncSpecific(ui::Change /*what*/) {}
  virtual void syncCaption() {}
  // Runs a user action, then lets the window show the state again.
  void act(const std::function<void()>& action);
  [[nodiscard]] FormWindow& window() const { return window_; }
  // The context of the view's signal connections: they end with the view.
  [[nodiscard]] QObject* context() { return &context_; }
  // True while the view writes into its widget (signals then are not the user's).
  bool syncing_ = false;

 private:
  void applyColor();

  FormWindow& window_;
  QObject context_;
  ui::Ref<ui::Control> control_;
  QPointer<QWidget> widget_;
  bool coloured_ = false;  // the widget wears the control's own colour
};

// Blocks the view's reaction to its own writes for the lifetime of the guard.
class SyncGuard {
 public:
  explicit SyncGuard(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~SyncGuard() { flag_ = previous_; }
  SyncGuard(const SyncGuard&) = delete;
  SyncGuard& operator=(const SyncGuard&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

}  // namespace apuracao::qt
