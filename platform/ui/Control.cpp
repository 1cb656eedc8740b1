/*
 * Builds the control tree on top of components. Parent links, which decide where a control sits,
 * are kept apart from ownership. Setters notify observers only when the value really changes. Tab
 * order is numbered among the focusable children of one parent. Showing and enabled state are
 * worked out up the parent chain, and focus is handed to the form. A destroyed control unlinks
 * itself from its parent and from its children.
 */
#include "platform/ui/Control.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"

namespace apuracao::ui {

Control::Control(Component& owner, std::string name) : Component(&owner, std::move(name)) {}

Control::~Control() {
  // The children are owned elsewhere, so they are only detached here and not destroyed.
  for (Control* child : children_) child->parent_ = nullptr;
  if (parent_ != nullptr) parent_->removeChild(*this);
}

WinControl::WinControl(Component& owner, std::string name, bool tabStop) : Control(owner, std::move(name)) {
  // tabStop_ starts false, so passing true notifies TabStop. owner_ is already set, so the owner's
  // observers hear this before Created.
  setTabStop(tabStop);
}

void Control::removeChild(Control& child) { std::erase(children_, &child); }

Component& Control::ownerOfChildren() {
  if (Form* f = form()) return *f;
  // The form comes first, then the owner, and the control itself when it has neither.
  return owner() != nullptr ? *owner() : *this;
}

void Control::setParent(Control* parent) {
  if (parent == parent_) return;
  // The walk starts at the new parent, so moving a panel into a button that sits inside that panel
  // throws.
  for (Control* p = parent; p != nullptr; p = p->parent_)
    if (p == this) throw std::invalid_argument("A control cannot sit inside itself: " + name());
  if (parent_ != nullptr) parent_->removeChild(*this);
  parent_ = parent;
  if (parent_ != nullptr) {
    if (focusable()) {
      // A focusable control joins last: with two focusable children already present, it gets 2. A
      // control that is not focusable keeps its tab order.
      tabOrder_ = static_cast<int>(std::ranges::count_if(parent_->children_, [](Control* c) { return c->focusable(); }));
    }
    parent_->children_.push_back(this);
  }
  notify(Change::Parent);
}

std::vector<Control*> Control::tabOrdered() const {
  std::vector<Control*> result = children_;
  // A stable sort keeps parenting order among equal numbers, and unset controls at -1 sort first.
  std::ranges::stable_sort(result, {}, [](Control* c) { return c->tabOrder_; });
  return result;
}

Form* Control::form() const {
  const Control* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  if (auto* f = dynamic_cast<const Form*>(top)) return const_cast<Form*>(f);
  for (Component* o = owner(); o != nullptr; o = o->owner())
    if (auto* f = dynamic_cast<Form*>(o)) return f;
  return nullptr;
}

void Control::setCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  notify(Change::Caption);
}

void Control::setHint(std::string hint) {
  if (hint == hint_) return;
  hint_ = std::move(hint);
  notify(Change::Hint);
}

void Control::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  notify(Change::Enabled);
}

void Control::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  notify(Change::Visible);
}

void Control::setReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  notify(Change::ReadOnly);
}

void Control::setColor(Color color) {
  if (color == color_) return;
  color_ = color;
  notify(Change::Color);
}

void Control::setTabStop(bool tabStop) {
  if (tabStop == tabStop_) return;
  tabStop_ = tabStop;
  notify(Change::TabStop);
}

void Control::setTabOrder(int order) {
  // Without a parent, or when not focusable, the number is stored as given and nothing is
  // notified.
  if (!focusable() || parent_ == nullptr) {
    tabOrder_ = order;
    return;
  }
  std::vector<Control*> siblings;
  for (Control* c : parent_->tabOrdered())
    if (c->focusable() && c != this) siblings.push_back(c);
  // The focusable siblings are renumbered 0..n-1 with this control at the clamped position. With
  // A0 B1 C2, C.setTabOrder(0) gives C0 A1 B2, and all three notify. An order of 99 is clamped to
  // 2.
  order = std::clamp(order, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + order, this);
  for (int i = 0; i < static_cast<int>(siblings.size()); ++i) {
    if (siblings[i]->tabOrder_ == i) continue;
    siblings[i]->tabOrder_ = i;
    siblings[i]->notify(Change::TabOrder);
  }
}

void Control::setWidth(int width) {
  if (width == width_) return;
  width_ = width;
  notify(Change::Layout);
}

void Control::setHeight(int height) {
  if (height == height_) return;
  height_ = height;
  notify(Change::Layout);
}

PopupMenu* Control::popupMenu() const { return popupMenu_.get(); }

void Control::setPopupMenu(PopupMenu* menu) {
  if (menu == popupMenu_.get()) return;
  // The menu is held through a Ref, so destroying it leaves the control without a popup menu.
  popupMenu_ = menu;
  notify(Change::Items);
}

bool Control::showing() const {
  if (!visible_) return false;
  // A parentless control that is not a form never shows.
  if (parent_ == nullptr) return dynamic_cast<const Form*>(this) != nullptr;  // a form is shown when visible
  return parent_->showsChild(*this) && parent_->showing();
}

bool Control::enabledInTree() const {
  for (const Control* c = this; c != nullptr; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

bool Control::canFocus() const { return focusable() && showing() && enabledInTree(); }

bool Control::focused() const {
  Form* f = form();
  return f != nullptr && f->focusedControl() == this;
}

void Control::setFocus() {
  Form* f = form();
  // The form must exist, and the control must be focusable, showing and enabled along its parents.
  if (f == nullptr || !canFocus())
    throw std::logic_error("Cannot focus a disabled or invisible control: " + name());
  f->setActiveControl(this);
}

void Control::click() {
  if (onClick) onClick(*this);
}

void Control::dblClick() {
  if (onDblClick) onDblClick(*this);
}

// These defaults do nothing; controls with keys, text or items override them.
void Control::keyDown(Key& /*key*/, Shift /*shift*/) {}

void Control::keyPress(char32_t& /*key*/) {}

bool Control::userReplaceText(const std::string& /*text*/) { return false; }

bool Control::userChoose(int /*index*/) { return false; }

std::vector<std::string> Control::texts() const { return {caption_, hint_}; }

// Indexes 0 and 1 match the order texts() returns; shorter lists are ignored.
void Control::setTexts(const std::vector<std::string>& texts) {
  if (texts.size() < 2) return;
  setCaption(texts[0]);
  setHint(texts[1]);
}

}  // namespace apuracao::ui
