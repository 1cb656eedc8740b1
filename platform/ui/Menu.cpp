/*
 * Menus and items keep plain pointer lists of their children. An item adds itself to its menu or
 * parent item when it is built and removes itself when it is destroyed. Setters notify only when
 * the value actually differs. Shortcut lookup walks the item tree depth first.
 */
#include "platform/ui/Menu.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace apuracao::ui {

Menu::Menu(Component& owner, std::string name) : Component(&owner, std::move(name)) {}

Menu::~Menu() = default;

MenuItem* Menu::findShortCut(const ShortCut& shortCut) const {
  // An empty shortcut never matches, so items without a shortcut are never found.
  if (shortCut.empty()) return nullptr;
  std::function<MenuItem*(const std::vector<MenuItem*>&)> search = [&](const std::vector<MenuItem*>& items) -> MenuItem* {
    for (MenuItem* item : items) {
      // A disabled or hidden item is skipped along with all its children, so any match returned is
      // clickable.
      if (!item->enabled() || !item->visible()) continue;
      if (item->shortCut() == shortCut) return item;
      if (MenuItem* found = search(item->items())) return found;
    }
    return nullptr;
  };
  return search(items_);
}

void PopupMenu::popup() {
  // onPopup runs before the Shown notification, so its handler can still change the items.
  if (onPopup) onPopup(*this);
  notify(Change::Shown);
}

MenuItem::MenuItem(Component& owner, std::string name, Menu& menu, std::string caption, std::string shortCut)
    : Component(&owner, std::move(name)), menu_(&menu), caption_(std::move(caption)) {
  menu.items_.push_back(this);
  setShortCut(shortCut);
}

MenuItem::MenuItem(Component& owner, std::string name, MenuItem& parent, std::string caption, std::string shortCut)
    : Component(&owner, std::move(name)), parentItem_(&parent), caption_(std::move(caption)) {
  parent.items_.push_back(this);
  setShortCut(shortCut);
}

MenuItem::~MenuItem() {
  if (menu_) std::erase(menu_->items_, this);
  if (parentItem_) std::erase(parentItem_->items_, this);
  // Children stay alive but lose their parent, and their menu() then returns null.
  for (MenuItem* child : items_) child->parentItem_ = nullptr;
}

Menu* MenuItem::menu() const {
  const MenuItem* top = this;
  while (top->parentItem_) top = top->parentItem_.get();
  return top->menu_.get();
}

void MenuItem::setCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  notify(Change::Caption);
}

void MenuItem::setHint(std::string hint) {
  if (hint == hint_) return;
  hint_ = std::move(hint);
  notify(Change::Hint);
}

void MenuItem::setShortCut(ShortCut shortCut) {
  if (shortCut == shortCut_) return;
  shortCut_ = shortCut;
  notify(Change::ShortCut);
}

void MenuItem::setShortCut(std::string_view text) {
  auto parsed = ShortCut::parse(text);
  if (!parsed) throw std::invalid_argument("Unknown shortcut \"" + std::string(text) + "\" for " + name());
  setShortCut(*parsed);
}

void MenuItem::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  notify(Change::Enabled);
}

void MenuItem::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  notify(Change::Visible);
}

void MenuItem::setChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  notify(Change::Checked);
}

bool MenuItem::clickable() const {
  // Walks from this item up through each parent, and one disabled or hidden level makes the item
  // unclickable.
  for (const MenuItem* item = this; item != nullptr; item = item->parentItem_.get())
    if (!item->enabled_ || !item->visible_) return false;
  return true;
}

void MenuItem::click() {
  // Checks only this item's own enabled flag, not its visibility or its parents.
  if (enabled_ && onClick) onClick(*this);
}

void MenuItem::setTexts(const std::vector<std::string>& texts) {
  // Fewer than two texts are ignored; the order matches texts(), caption first and then hint.
  if (texts.size() < 2) return;
  setCaption(texts[0]);
  setHint(texts[1]);
}

}  // namespace apuracao::ui
