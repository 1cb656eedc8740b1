// Data grids (`cxGridApuracaoContabil`, `DBGrid1`): the rows of a data
// source's dataset in columns; the grid's current row is the dataset's current
// record, both ways.
//
// Columns name a field, a caption, a display format (over the field's own),
// visibility and read-only. A grid without columns shows every visible field.
// onDrawCell lets a screen make a cell bold or coloured; renderers ask
// cellStyle() for each cell they draw. A column may sit under a band (a
// caption over neighbouring columns) and may carry a search button, which F3
// in the column also presses.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/DataSource.h"

namespace apuracao::ui {

struct GridColumn {
  std::string fieldName;
  std::string caption;  // empty: the field's label
  std::string displayFormat;
  bool visible = true;
  bool readOnly = false;
  int width = 0;  // 0: the renderer decides
  std::string band{};         // caption over this and the neighbouring columns of the same band
  bool searchButton = false;  // a "..." button in the cell; pressing it calls onColumnButton
};

struct CellStyle {
  bool bold = false;
  std::optional<Color> textColor;
  std::optional<Color> background;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

class DataGrid : public WinControl {
 public:
  DataGrid(Component& owner, std::string name);

  [[nodiscard]] DataSource* dataSource() const { return source_.get(); }
  void setDataSource(DataSource* source);

  // Columns; an index stays valid until columns are removed.
  std::size_t addColumn(GridColumn column);
  void clearColumns();
  [[nodiscard]] std::size_t columnCount() const;
  // The column at `index` (of the defined columns, or of the fields when none is defined).
  [[nodiscard]] GridColumn column(std::size_t index) const;
  void setColumn(std::size_t index, GridColumn column);
  void setColumnVisible(std::size_t index, bool visible);
  // The column showing this field (case-insensitive), or nullopt.
  [[nodiscard]] std::optional<std::size_t> findColumn(std::string_view fieldName) const;
  // Indexes of the visible columns, in order.
  [[nodiscard]] std::vector<std::size_t> visibleColumns() const;

  [[nodiscard]] std::size_t rowCount() const;
  // The dataset's current record, or nullopt without rows.
  [[nodiscard]] std::optional<std::size_t> currentRow() const;
  [[nodiscard]] std::string cellText(std::size_t row, std::size_t column) const;
  [[nodiscard]] std::string columnCaption(std::size_t column) const;
  [[nodiscard]] CellStyle cellStyle(std::size_t row, std::size_t column);

  // The focused column (an index of visibleColumns()); Enter moves it in the base windows.
  [[nodiscard]] std::size_t focusedColumn() const { return focusedColumn_; }
  void setFocusedColumn(std::size_t visibleIndex);

  // User actions.
  bool userSelectRow(std::size_t row);
  bool userClickTitle(std::size_t column);
  // Types a cell's value (editable grid, editable column): moves to the row, edits, writes.
  bool userEditCell(std::size_t row, std::size_t column, const std::string& text);
  // Presses the search button of a column on a row (a column without one does nothing).
  bool userClickColumnButton(std::size_t row, std::size_t column);
  bool userChoose(int index) override { return index >= 0 && userSelectRow(static_cast<std::size_t>(index)); }
  void keyDown(Key& key, Shift shift) override;

  std::vector<std::string> texts() const override;
  void setTexts(const std::vector<std::string>& texts) override;

  std::function<void(Component& sender, std::size_t column)> onTitleClick;
  std::function<void(DataGrid& grid, std::size_t row, const GridColumn& column, CellStyle& style)> onDrawCell;
  std::function<void(DataGrid& grid, const GridColumn& column)> onColumnButton;

 private:
  [[nodiscard]] db::Dataset* dataset() const;
  [[nodiscard]] const db::Field* fieldOf(const GridColumn& column) const;

  Ref<DataSource> source_;
  DataLinkHandle link_;
  std::vector<GridColumn> columns_;
  std::size_t focusedColumn_ = 0;
};

}  // namespace apuracao::ui
