// Main and pop-up menus and their items.
//
// Items are components of the form (named `Novo1`, `Sair1`) placed under a
// menu or under another item. A stroke of an item's shortcut clicks it, when
// the item and every item above it are enabled and visible (Form::keyStroke
// says which menus are searched and in what order).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/Events.h"
#include "platform/ui/Keys.h"

namespace apuracao::ui {

class MenuItem;

class Menu : public Component {
 public:
  Menu(Component& owner, std::string name);
  ~Menu() override;
  [[nodiscard]] const std::vector<MenuItem*>& items() const { return items_; }
  // The clickable item with this shortcut, or nullptr.
  [[nodiscard]] MenuItem* findShortCut(const ShortCut& shortCut) const;

 private:
  friend class MenuItem;
  std::vector<MenuItem*> items_;
};

class MainMenu : public Menu {
 public:
  using Menu::Menu;
};

class PopupMenu : public Menu {
 public:
  using Menu::Menu;
  // The user opened the menu (right click); onPopup runs first.
  void popup();
  NotifyEvent onPopup;
};

class MenuItem : public Component {
 public:
  MenuItem(Component& owner, std::string name, Menu& menu, std::string caption = {}, std::string shortCut = {});
  MenuItem(Component& owner, std::string name, MenuItem& parent, std::string caption = {}, std::string shortCut = {});
  ~MenuItem() override;

  [[nodiscard]] Menu* menu() const;
  [[nodiscard]] MenuItem* parentItem() const { return parentItem_.get(); }
  [[nodiscard]] const std::vector<MenuItem*>& items() const { return items_; }

  [[nodiscard]] const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  [[nodiscard]] const std::string& hint() const { return hint_; }
  void setHint(std::string hint);
  [[nodiscard]] const ShortCut& shortCut() const { return shortCut_; }
  void setShortCut(ShortCut shortCut);
  void setShortCut(std::string_view text);  // throws std::invalid_argument for an unknown text
  [[nodiscard]] bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  [[nodiscard]] bool visible() const { return visible_; }
  void setVisible(bool visible);
  [[nodiscard]] bool checked() const { return checked_; }
  void setChecked(bool checked);

  // Enabled and visible, and so is every item above it.
  [[nodiscard]] bool clickable() const;
  // Runs onClick when the item is enabled (the toolkit's own click).
  void click();

  std::vector<std::string> texts() const override { return {caption_, hint_}; }
  void setTexts(const std::vector<std::string>& texts) override;

  NotifyEvent onClick;

 private:
  Ref<Menu> menu_;
  Ref<MenuItem> parentItem_;
  std::vector<MenuItem*> items_;
  std::string caption_;
  std::string hint_;
  ShortCut shortCut_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
};

}  // namespace apuracao::ui
