/*
 * Builds the views of containers. The form window places children into childArea(), and a view
 * that returns nullptr gets no children. Page sheets are built inside the QTabWidget and then
 * handed over through setPages in page order, so tab i is always sheet i in syncSpecific. A tab
 * the user picks goes through act() to ui::user::choose. The views' own addTab, removeTab and
 * setCurrentIndex calls run under SyncGuard, so the currentChanged signals they raise are not
 * echoed back as choices. Whether panels and group boxes take spare height is decided by searching
 * their children recursively.
 */
#include "platform/qt/ContainerViews.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/User.h"

namespace apuracao::qt {

namespace {

// A container stretches when something inside it does (a memo given a height keeps it).
bool holdsStretching(const ui::Control& container) {
  // The search is depth-first over the whole subtree. For example, a panel holding a group box
  // that holds a grid returns true.
  for (const ui::Control* child : container.controls()) {
    // Only a memo with no height of its own grows. A memo with a height of 80 keeps that height
    // and does not make its container stretch.
    const bool growingMemo = dynamic_cast<const ui::Memo*>(child) != nullptr && child->height() == 0;
    if (dynamic_cast<const ui::DataGrid*>(child) != nullptr || growingMemo ||
        dynamic_cast<const ui::PageControl*>(child) != nullptr)
      return true;
    if (holdsStretching(*child)) return true;
  }
  return false;
}

}  // namespace

// ---- panels ----

PanelView::PanelView(FormWindow& window, ui::Control& panel, QWidget* parent)
    : ControlView(window, panel, new QFrame(parent)), frame_(static_cast<QFrame*>(widget())) {
  // A panel with no children shows its caption centred in a layout. childArea() is then nullptr,
  // and shows() hides the panel when the caption is empty.
  if (panel.controls().empty()) {
    auto* layout = new QVBoxLayout(frame_);
    layout->setContentsMargins(4, 4, 4, 4);
    caption_ = new QLabel(frame_);
    caption_->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption_);
  }
}

QWidget* PanelView::childArea() const { return caption_ == nullptr ? frame_ : nullptr; }

bool PanelView::stretches() const { return holdsStretching(control()); }

void PanelView::syncCaption() {
  if (caption_ != nullptr) caption_->setText(withoutMnemonic(control().caption()));
}

bool PanelView::shows() const {
  // Nothing to show: no room taken.
  return control().visible() && (caption_ == nullptr || !control().caption().empty());
}

// ---- group boxes ----

GroupBoxView::GroupBoxView(FormWindow& window, ui::GroupBox& box, QWidget* parent)
    : ControlView(window, box, new QGroupBox(parent)), box_(static_cast<QGroupBox*>(widget())) {}

QWidget* GroupBoxView::childArea() const { return box_; }

bool GroupBoxView::stretches() const { return holdsStretching(control()); }

void GroupBoxView::syncCaption() { box_->setTitle(toQt(control().caption())); }

// ---- tool bars ----

ToolBarView::ToolBarView(FormWindow& window, ui::ToolBar& bar, QWidget* parent)
    : ControlView(window, bar, new QFrame(parent)) {
  // Marks the frame with a dynamic property that style-sheet selectors can match. Children are
  // laid out directly in the frame.
  widget()->setProperty("toolBar", true);
}

QWidget* ToolBarView::childArea() const { return widget(); }

// ---- pages ----

namespace {

// Pages taller than this scroll, so that a long page (a questionnaire of
// dozens of groups) does not push its window past the screen.
constexpr int kTallestPage = 560;

// Asks for the room of its content, up to kTallestPage high.
class PageScrollArea : public QScrollArea {
 public:
  // Frameless, with the content resized to fill the viewport. The viewport paints no background,
  // so the tab page shows through it.
  explicit PageScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
  }
  // For example, content of 400×300 keeps its hint, while 400×900 becomes (400 plus the scroll
  // bar's width)×560.
  [[nodiscard]] QSize sizeHint() const override {
    QSize content = widget() != nullptr ? widget()->sizeHint() : QSize();
    if (content.height() > kTallestPage) {
      content.setHeight(kTallestPage);
      // Room is added for the scroll bar that will appear, so the content is not made narrower
      // than it asked for.
      content.rwidth() += verticalScrollBar()->sizeHint().width();
    }
    return content;
  }
};

}  // namespace

// content_ is created without a parent. setWidget reparents it into the scroll area, which owns it
// from then on.
TabSheetView::TabSheetView(FormWindow& window, ui::TabSheet& sheet, QWidget* parent)
    : ControlView(window, sheet, new PageScrollArea(parent)), content_(new QWidget) {
  content_->setAutoFillBackground(false);
  static_cast<QScrollArea*>(widget())->setWidget(content_);
}

QWidget* TabSheetView::childArea() const { return content_; }

PageControlView::PageControlView(FormWindow& window, ui::PageControl& pages, QWidget* parent)
    : ControlView(window, pages, new QTabWidget(parent)), tabs_(static_cast<QTabWidget*>(widget())) {
  tabs_->setDocumentMode(false);
  tabs_->setFocusPolicy(Qt::TabFocus);
  ui::Ref<ui::Control> target = &pages;
  QObject::connect(tabs_, &QTabWidget::currentChanged, context(), [this, target](int index) {
    // Qt reports -1 when no tab is current, for example once every tab has been removed.
    if (syncing_ || !target || index < 0) return;
    act([&] { ui::user::choose(*target, index); });
  });
}

QWidget* PageControlView::childArea() const { return tabs_; }

void PageControlView::setPages(const std::vector<TabSheetView*>& pages) {
  // The first addTab on an empty QTabWidget emits currentChanged(0). The guard keeps that from
  // being taken as the user choosing page 0.
  SyncGuard guard(syncing_);
  pages_ = pages;
  for (TabSheetView* page : pages_) tabs_->addTab(page->widget(), withoutMnemonic(page->control().caption()));
}

void PageControlView::syncSpecific(ui::Change what) {
  auto& pages = static_cast<ui::PageControl&>(control());
  SyncGuard guard(syncing_);
  if (what == ui::Change::Items || what == ui::Change::Visible || what == ui::Change::Caption) {
    // This relies on tab i matching pages_[i], as setPages added them. A tab shows only if the
    // sheet is both visible and marked tabVisible.
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
      auto& sheet = static_cast<ui::TabSheet&>(pages_[static_cast<std::size_t>(i)]->control());
      tabs_->setTabText(i, withoutMnemonic(sheet.caption()));
      tabs_->setTabVisible(i, sheet.visible() && sheet.tabVisible());
      tabs_->setTabEnabled(i, sheet.enabled());
    }
  }
  // After a rebuild of the items, the control's active page is selected again as well.
  if (what == ui::Change::ActivePage || what == ui::Change::Items) tabs_->setCurrentIndex(pages.activePageIndex());
}

// ---- tab controls ----

TabControlView::TabControlView(FormWindow& window, ui::TabControl& tabs, QWidget* parent)
    : ControlView(window, tabs, new QTabBar(parent)), bar_(static_cast<QTabBar*>(widget())) {
  bar_->setExpanding(false);
  ui::Ref<ui::Control> target = &tabs;
  QObject::connect(bar_, &QTabBar::currentChanged, context(), [this, target](int index) {
    if (syncing_ || !target || index < 0) return;
    act([&] { ui::user::choose(*target, index); });
  });
}

void TabControlView::syncSpecific(ui::Change what) {
  auto& tabs = static_cast<ui::TabControl&>(control());
  SyncGuard guard(syncing_);
  if (what == ui::Change::Items) {
    while (bar_->count() > 0) bar_->removeTab(bar_->count() - 1);
    for (const std::string& tab : tabs.tabs()) bar_->addTab(withoutMnemonic(tab));
  }
  // Under the guard, this selection is not reported back to the toolkit as the user's choice.
  if (what == ui::Change::Items || what == ui::Change::ItemIndex) bar_->setCurrentIndex(tabs.tabIndex());
}

}  // namespace apuracao::qt
