/*
 * Implements page controls with their tab sheets, and tab controls that have tabs but no pages. A
 * sheet puts itself inside its page control when it is constructed. The active page is held
 * through a Ref, so destroying that sheet leaves no active page. Calls from code only change state
 * and notify observers. The user functions first check enabled and showing, then let onChanging
 * refuse, then apply the change and run onChange. showsChild hides inactive sheets, so
 * Control::showing reports false for everything on them.
 */
#include "platform/ui/Containers.h"

#include <algorithm>

#include "platform/ui/Form.h"

namespace apuracao::ui {

TabSheet::TabSheet(Component& owner, std::string name, PageControl& pageControl, std::string caption)
    : WinControl(owner, std::move(name), false) {
  setCaption(std::move(caption));
  setParent(&pageControl);
  // The first sheet added to an empty page control becomes its active page.
  if (pageControl.activePage() == nullptr) pageControl.setActivePage(this);
}

PageControl* TabSheet::pageControl() const { return dynamic_cast<PageControl*>(parent()); }

void TabSheet::setTabVisible(bool visible) {
  if (visible == tabVisible_) return;
  tabVisible_ = visible;
  notify(Change::Visible);
}

// The index counts only TabSheet children, including those whose tab is hidden.
int TabSheet::pageIndex() const {
  PageControl* pc = pageControl();
  if (pc == nullptr) return -1;
  auto pages = pc->pages();
  auto it = std::ranges::find(pages, this);
  return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

std::vector<TabSheet*> PageControl::pages() const {
  std::vector<TabSheet*> result;
  for (Control* c : controls())
    if (auto* sheet = dynamic_cast<TabSheet*>(c)) result.push_back(sheet);
  return result;
}

TabSheet* PageControl::activePage() const {
  TabSheet* page = active_.get();
  // The parent check also rejects a sheet that has been moved under another control since it was
  // made active.
  return (page != nullptr && page->parent() == this) ? page : nullptr;
}

int PageControl::activePageIndex() const {
  TabSheet* page = activePage();
  return page == nullptr ? -1 : page->pageIndex();
}

void PageControl::setActivePage(TabSheet* page) {
  // A sheet from another control is ignored; nullptr clears the active page.
  if (page != nullptr && page->parent() != this) return;
  if (page == activePage()) return;
  active_ = page;
  notify(Change::ActivePage);
}

bool PageControl::userSelectPage(TabSheet& page) {
  if (page.parent() != this || !page.tabVisible() || !enabledInTree() || !showing()) return false;
  // Choosing the page that is already active succeeds without running onChanging or onChange.
  if (&page == activePage()) return true;
  bool allow = true;
  if (onChanging) onChanging(*this, allow);
  if (!allow) return false;
  setActivePage(&page);
  // The focus leaves a page that is no longer shown.
  if (Form* f = form(); f != nullptr && f->focusedControl() != nullptr && !f->focusedControl()->showing())
    f->setActiveControl(canFocus() ? this : nullptr);
  if (onChange) onChange(*this);
  return true;
}

bool PageControl::userChoose(int index) {
  auto all = pages();
  // The index counts pages only, not the other children.
  if (index < 0 || index >= static_cast<int>(all.size())) return false;
  return userSelectPage(*all[static_cast<std::size_t>(index)]);
}

bool PageControl::showsChild(const Control& child) const {
  // Children that are not sheets are always shown.
  if (dynamic_cast<const TabSheet*>(&child) == nullptr) return true;
  return &child == activePage();
}

void TabControl::setTabs(std::vector<std::string> tabs) {
  if (tabs == tabs_) return;
  tabs_ = std::move(tabs);
  // These steps keep tabIndex_ valid. With index 3 and 2 new tabs, it becomes 0. Clearing the tabs
  // makes it -1, and -1 with tabs present becomes 0. Only Items is notified, even when the index
  // moved.
  if (tabIndex_ >= static_cast<int>(tabs_.size())) tabIndex_ = tabs_.empty() ? -1 : 0;
  if (tabIndex_ < 0 && !tabs_.empty()) tabIndex_ = 0;
  notify(Change::Items);
}

void TabControl::setTabIndex(int index) {
  // -1 is allowed and means no tab; other out-of-range values are ignored silently.
  if (index < -1 || index >= static_cast<int>(tabs_.size()) || index == tabIndex_) return;
  tabIndex_ = index;
  notify(Change::ItemIndex);
}

bool TabControl::userChoose(int index) {
  if (index < 0 || index >= static_cast<int>(tabs_.size()) || !enabledInTree() || !showing()) return false;
  if (index == tabIndex_) return true;
  bool allow = true;
  if (onChanging) onChanging(*this, allow);
  if (!allow) return false;
  setTabIndex(index);
  if (onChange) onChange(*this);
  return true;
}

std::vector<std::string> TabControl::texts() const {
  std::vector<std::string> result = Control::texts();
  result.insert(result.end(), tabs_.begin(), tabs_.end());
  return result;
}

void TabControl::setTexts(const std::vector<std::string>& texts) {
  Control::setTexts(texts);
  // The caption and hint are set from any list of 2 or more texts, but the tabs are replaced only
  // when the length matches exactly.
  if (texts.size() == 2 + tabs_.size()) setTabs({texts.begin() + 2, texts.end()});
}

}  // namespace apuracao::ui
