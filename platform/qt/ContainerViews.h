// Views of containers: panels, group boxes, tool bars, page controls with
// their sheets, and tab controls. The form window builds the children into
// childArea() and lays them out (FormLayout).
#pragma once

#include <vector>

#include "platform/qt/ControlView.h"
#include "platform/ui/Containers.h"

class QFrame;
class QGroupBox;
class QLabel;
class QTabBar;
class QTabWidget;

namespace apuracao::qt {

// Panels and controls of no particular kind that hold others. An empty panel
// without a caption takes no room (the base windows keep such panels).
class PanelView : public ControlView {
 public:
  PanelView(FormWindow& window, ui::Control& panel, QWidget* parent);
  [[nodiscard]] QWidget* childArea() const override;
  [[nodiscard]] bool stretches() const override;
  [[nodiscard]] bool shows() const override;

 protected:
  void syncCaption() override;

 private:
  QFrame* frame_;
  QLabel* caption_ = nullptr;
};

class GroupBoxView : public ControlView {
 public:
  GroupBoxView(FormWindow& window, ui::GroupBox& box, QWidget* parent);
  [[nodiscard]] QWidget* childArea() const override;
  [[nodiscard]] bool stretches() const override;

 protected:
  void syncCaption() override;

 private:
  QGroupBox* box_;
};

// A row of tool buttons across the top of the window.
class ToolBarView : public ControlView {
 public:
  ToolBarView(FormWindow& window, ui::ToolBar& bar, QWidget* parent);
  [[nodiscard]] QWidget* childArea() const override;
};

// A page scrolls its content when that is taller than a screen can show.
class TabSheetView : public ControlView {
 public:
  TabSheetView(FormWindow& window, ui::TabSheet& sheet, QWidget* parent);
  [[nodiscard]] QWidget* childArea() const override;

 private:
  QWidget* content_;
};

class PageControlView : public ControlView {
 public:
  PageControlView(FormWindow& window, ui::PageControl& pages, QWidget* parent);
  [[nodiscard]] bool stretches() const override { return true; }
  // The sheets are built here, then handed over by setPages.
  [[nodiscard]] QWidget* childArea() const override;
  // The sheets' widgets, in the page control's page order.
  void setPages(const std::vector<TabSheetView*>& pages);

 protected:
  void syncSpecific(ui::Change what) override;

 private:
  QTabWidget* tabs_;
  std::vector<TabSheetView*> pages_;
};

class TabControlView : public ControlView {
 public:
  TabControlView(FormWindow& window, ui::TabControl& tabs, QWidget* parent);

 protected:
  void syncSpecific(ui::Change what) override;

 private:
  QTabBar* bar_;
};

}  // namespace apuracao::qt
