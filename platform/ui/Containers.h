// Containers: panels, group boxes, tool bars, page controls with their tab
// sheets, and tab controls.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace apuracao::ui {

class Panel : public WinControl {
 public:
  Panel(Component& owner, std::string name) : WinControl(owner, std::move(name), false) {}
};

class GroupBox : public WinControl {
 public:
  GroupBox(Component& owner, std::string name) : WinControl(owner, std::move(name), false) {}
};

class ToolBar : public WinControl {
 public:
  ToolBar(Component& owner, std::string name) : WinControl(owner, std::move(name), false) {}
};

class PageControl;

// A page of a page control. `tabVisible` hides the page's tab; a page whose
// tab is hidden can still be made the active page by code.
class TabSheet : public WinControl {
 public:
  TabSheet(Component& owner, std::string name, PageControl& pageControl, std::string caption = {});
  [[nodiscard]] PageControl* pageControl() const;
  [[nodiscard]] bool tabVisible() const { return tabVisible_; }
  void setTabVisible(bool visible);
  [[nodiscard]] int pageIndex() const;

 private:
  bool tabVisible_ = true;
};

class PageControl : public WinControl {
 public:
  PageControl(Component& owner, std::string name) : WinControl(owner, std::move(name), true) {}
  [[nodiscard]] std::vector<TabSheet*> pages() const;
  [[nodiscard]] TabSheet* activePage() const;
  [[nodiscard]] int activePageIndex() const;
  // Code's choice of page: no change events (as the original toolkit).
  void setActivePage(TabSheet* page);
  // A user's choice of page: OnChanging may refuse it, then OnChange runs.
  // Refused for a hidden tab or a disabled control.
  bool userSelectPage(TabSheet& page);
  bool userChoose(int index) override;

  PageChangingEvent onChanging;
  NotifyEvent onChange;

 protected:
  bool showsChild(const Control& child) const override;

 private:
  Ref<TabSheet> active_;
};

// A row of tabs without pages of their own.
class TabControl : public WinControl {
 public:
  TabControl(Component& owner, std::string name) : WinControl(owner, std::move(name), true) {}
  [[nodiscard]] const std::vector<std::string>& tabs() const { return tabs_; }
  void setTabs(std::vector<std::string> tabs);
  [[nodiscard]] int tabIndex() const { return tabIndex_; }
  void setTabIndex(int index);
  bool userChoose(int index) override;
  std::vector<std::string> texts() const override;
  void setTexts(const std::vector<std::string>& texts) override;

  PageChangingEvent onChanging;
  NotifyEvent onChange;

 private:
  std::vector<std::string> tabs_;
  int tabIndex_ = -1;
};

}  // namespace apuracao::ui
