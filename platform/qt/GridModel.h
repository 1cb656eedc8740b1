// A data grid's rows and visible columns as a Qt table model: texts through
// the grid's column formats, bold and colours through its cell drawing event,
// numbers aligned to the right. The model reads the grid; it changes nothing
// but through the edit callback (the toolkit's cell edit).
#pragma once

#include <QAbstractTableModel>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/DataGrid.h"

namespace apuracao::qt {

class GridModel : public QAbstractTableModel {
 public:
  using EditCell = std::function<void(std::size_t row, std::size_t column, const std::string& text)>;

  GridModel(ui::DataGrid& grid, EditCell editCell, QObject* parent);

  // Reads rows and columns again.
  void reload();
  // The grid's column index shown in a section.
  [[nodiscard]] std::size_t columnAt(int section) const { return columns_.at(static_cast<std::size_t>(section)); }
  [[nodiscard]] int sectionOf(std::size_t column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  [[nodiscard]] bool isNumeric(std::size_t column) const;

  ui::Ref<ui::DataGrid> grid_;
  EditCell editCell_;
  std::vector<std::size_t> columns_;
  std::vector<bool> numeric_;
  int rows_ = 0;
};

}  // namespace apuracao::qt
