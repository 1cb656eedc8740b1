// Controls: the visible components of a form.
//
// A control has an owner (who destroys it, normally its form) and a parent
// (the container it sits in). Its state (caption, hint, enabled, visible,
// read-only, colour, tab stop and order) is reported to observers on every
// change. Setters run the control's change events as the original toolkit did:
// setting an edit's text from code runs its OnChange like typing does.
//
// User input reaches a control only through the form (focus, keys) and the
// `user` functions (clicks, typing); those are the entry points a renderer and
// a test share.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Component.h"
#include "platform/ui/Events.h"

namespace apuracao::ui {

class Form;
class PopupMenu;

class Control : public Component {
 public:
  Control(Component& owner, std::string name);
  ~Control() override;

  // Creates a control owned by this control's form (by this control's owner
  // when it sits on no form) and placed inside this control.
  template <std::derived_from<Control> T, class... Args>
  T& add(std::string name, Args&&... args) {
    T& child = ownerOfChildren().create<T>(std::move(name), std::forward<Args>(args)...);
    child.setParent(this);
    return child;
  }

  [[nodiscard]] Control* parent() const { return parent_; }
  void setParent(Control* parent);
  // Child controls in the order they were parented.
  [[nodiscard]] const std::vector<Control*>& controls() const { return children_; }
  // Child controls sorted by tab order.
  [[nodiscard]] std::vector<Control*> tabOrdered() const;
  // The form the control sits on (through its parents, else through its owners).
  [[nodiscard]] Form* form() const;

  [[nodiscard]] const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  [[nodiscard]] const std::string& hint() const { return hint_; }
  void setHint(std::string hint);
  [[nodiscard]] bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  [[nodiscard]] bool visible() const { return visible_; }
  virtual void setVisible(bool visible);
  [[nodiscard]] bool readOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);
  [[nodiscard]] Color color() const { return color_; }
  void setColor(Color color);
  [[nodiscard]] bool tabStop() const { return tabStop_; }
  void setTabStop(bool tabStop);
  [[nodiscard]] int tabOrder() const { return tabOrder_; }
  void setTabOrder(int order);
  [[nodiscard]] PopupMenu* popupMenu() const;
  // Size in pixels; 0 lets the renderer size the control by its content.
  [[nodiscard]] int width() const { return width_; }
  void setWidth(int width);
  [[nodiscard]] int height() const { return height_; }
  void setHeight(int height);
  void setPopupMenu(PopupMenu* menu);

  // Whether the control can hold the keyboard focus at all (windowed controls).
  [[nodiscard]] virtual bool focusable() const { return false; }
  // Visible, and every container above it shows it, up to a visible form.
  [[nodiscard]] bool showing() const;
  // Enabled, and every container above it enabled.
  [[nodiscard]] bool enabledInTree() const;
  [[nodiscard]] bool canFocus() const;
  [[nodiscard]] bool focused() const;
  // Moves the focus here; throws std::logic_error when the control cannot take it.
  void setFocus();

  // A user's click on the control; buttons and check boxes take the focus first.
  [[nodiscard]] virtual bool takesFocusOnClick() const { return focusable(); }
  // Runs the click as the toolkit does (check boxes toggle first, then onClick).
  virtual void click();
  virtual void dblClick();
  // Default handling of a key that reached this control (after its handler).
  virtual void keyDown(Key& key, Shift shift);
  virtual void keyPress(char32_t& key);
  // Replaces the whole text as a user's edit would (paste over everything);
  // false for controls that take no typed text.
  virtual bool userReplaceText(const std::string& text);
  // Chooses item `index` of a list as a user's pick would; false for controls
  // without items, a read-only control or an index out of range.
  virtual bool userChoose(int index);

  std::vector<std::string> texts() const override;
  void setTexts(const std::vector<std::string>& texts) override;

  NotifyEvent onClick;
  NotifyEvent onDblClick;
  NotifyEvent onEnter;
  NotifyEvent onExit;
  KeyEvent onKeyDown;
  KeyPressEvent onKeyPress;

 protected:
  // Whether a child is shown when the child itself is visible (pages hide their inactive sheets).
  [[nodiscard]] virtual bool showsChild(const Control& /*child*/) const { return true; }
  // Focus notifications from the form, before the handlers run.
  virtual void entering() {}
  virtual void exiting() {}

 private:
  friend class Form;
  void removeChild(Control& child);
  [[nodiscard]] Component& ownerOfChildren();

  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  std::string caption_;
  std::string hint_;
  bool enabled_ = true;
  bool visible_ = true;
  bool readOnly_ = false;
  Color color_ = Color::buttonFace();
  bool tabStop_ = false;
  int tabOrder_ = -1;
  int width_ = 0;
  int height_ = 0;
  Ref<PopupMenu> popupMenu_;
};

// Controls that hold the focus (edits, buttons, lists, grids, containers).
class WinControl : public Control {
 public:
  WinControl(Component& owner, std::string name, bool tabStop);
  [[nodiscard]] bool focusable() const override { return true; }
};

}  // namespace apuracao::ui
