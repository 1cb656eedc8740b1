// The view of a data grid: a table over GridModel whose current row is the
// dataset's current record, both ways; title clicks, double clicks, cell
// edits and navigation keys go to the toolkit.
#pragma once

#include "platform/qt/ControlView.h"
#include "platform/ui/DataGrid.h"

class QTableView;

namespace apuracao::qt {

class GridModel;

class GridView : public ControlView {
 public:
  GridView(FormWindow& window, ui::DataGrid& grid, QWidget* parent);
  [[nodiscard]] bool handlesKeyNatively(const QKeyEvent& event) const override;
  [[nodiscard]] bool stretches() const override { return true; }
  // After a user action elsewhere: only the current row may have moved.
  void refresh() override;

 protected:
  void syncSpecific(ui::Change what) override;

 private:
  void reload();
  void showCurrentRow();
  QTableView* table_;
  GridModel* model_;
  bool sized_ = false;
};

}  // namespace apuracao::qt
