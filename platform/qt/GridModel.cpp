/*
 * Presents a ui::DataGrid to Qt as a flat table model. reload() takes a snapshot of the grid's
 * visible column indices, its row count and one numeric flag per column, all inside a model reset.
 * Every other method reads that snapshot and asks the grid for each cell's text and style when Qt
 * needs them. A section is a position in columns_, which holds the grid's own column index. The
 * model changes the grid only through the EditCell callback given at construction.
 */
#include "platform/qt/GridModel.h"

#include <QBrush>
#include <QFont>
#include <QPalette>

#include <algorithm>

#include "platform/qt/ColorMapping.h"
#include "platform/qt/QtText.h"

namespace apuracao::qt {

GridModel::GridModel(ui::DataGrid& grid, EditCell editCell, QObject* parent)
    : QAbstractTableModel(parent), grid_(&grid), editCell_(std::move(editCell)) {
  // Filling the snapshot at once means a view attached right after construction already sees rows
  // and columns.
  reload();
}

void GridModel::reload() {
  // The snapshot is cleared and rebuilt between the begin and end of a reset, so attached views
  // drop every index and read the counts again. With a null grid the model ends up with no rows
  // and no columns.
  beginResetModel();
  columns_.clear();
  numeric_.clear();
  rows_ = 0;
  if (grid_) {
    columns_ = grid_->visibleColumns();
    rows_ = static_cast<int>(grid_->rowCount());
    // numeric_ keeps the same order as columns_, so data() and headerData() index it by section.
    for (std::size_t column : columns_) numeric_.push_back(isNumeric(column));
  }
  endResetModel();
}

// Called only from reload() after grid_ is checked. A column is numeric only when the data source
// is active and its dataset has a field of the column's fieldName typed Integer or Decimal. An
// inactive source or an unknown field gives false, which means left alignment.
bool GridModel::isNumeric(std::size_t column) const {
  ui::DataSource* source = grid_->dataSource();
  db::Dataset* dataset = source != nullptr && source->active() ? source->dataset() : nullptr;
  const db::Field* field = dataset != nullptr ? dataset->findField(grid_->column(column).fieldName) : nullptr;
  return field != nullptr && (field->type() == db::FieldType::Integer || field->type() == db::FieldType::Decimal);
}

// Linear search. For example, with columns_ = {0, 2, 5}, sectionOf(5) is 2 and sectionOf(1), a
// hidden column, is -1.
int GridModel::sectionOf(std::size_t column) const {
  auto it = std::ranges::find(columns_, column);
  return it == columns_.end() ? -1 : static_cast<int>(it - columns_.begin());
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  // Indexes are checked against the snapshot, not the live grid, so a row past the last reload
  // gives an empty value.
  if (!grid_ || !index.isValid() || index.row() >= rows_ || index.column() >= columnCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const std::size_t column = columns_[static_cast<std::size_t>(index.column())];
  // cellText and cellStyle can throw. Any std::exception gives an empty value for the role asked.
  try {
    switch (role) {
      case Qt::DisplayRole:
      // Display and Edit return the same text, so an editor opens with exactly what the cell
      // shows.
      case Qt::EditRole: return toQt(grid_->cellText(row, column));
      case Qt::TextAlignmentRole:
        return static_cast<int>((numeric_[static_cast<std::size_t>(index.column())] ? Qt::AlignRight : Qt::AlignLeft) |
                                Qt::AlignVCenter);
      case Qt::FontRole: {
        if (!grid_->cellStyle(row, column).bold) return {};
        // Only the weight: the view's own font gives the rest.
        QFont font;
        font.setBold(true);
        return font;
      }
      case Qt::ForegroundRole:
        // The toolkit colour is resolved against a default QPalette, not the view's palette.
        if (auto color = grid_->cellStyle(row, column).textColor) return QBrush(toQColor(*color, QPalette()));
        return {};
      case Qt::BackgroundRole:
        if (auto color = grid_->cellStyle(row, column).background) return QBrush(toQColor(*color, QPalette()));
        return {};
      default: return {};
    }
  } catch (const std::exception&) {
    return {};  // a row the dataset no longer has: the next reload shows the truth
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal headers get data. The vertical header, hidden by the view, gets nothing.
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount() || !grid_) return {};
  if (role == Qt::DisplayRole) {
    // A banded column carries its band's caption on a line above its own.
    const std::size_t column = columns_[static_cast<std::size_t>(section)];
    const std::string band = grid_->column(column).band;
    std::string caption = grid_->columnCaption(column);
    // For example, band "Band" and caption "Caption" give the two-line header "Band\nCaption". An
    // empty band leaves the caption alone.
    if (!band.empty()) caption = std::string(band).append("\n").append(caption);
    return toQt(caption);
  }
  if (role == Qt::TextAlignmentRole)
    return static_cast<int>((numeric_[static_cast<std::size_t>(section)] ? Qt::AlignRight : Qt::AlignLeft) |
                            Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (!grid_ || !index.isValid()) return flags;
  // A cell is editable only when neither the whole grid nor its column is read-only.
  if (!grid_->readOnly() && !grid_->column(columns_[static_cast<std::size_t>(index.column())]).readOnly)
    flags |= Qt::ItemIsEditable;
  return flags;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Returns true once the callback is called, whatever the callback did with the text. No
  // dataChanged is emitted here, so the shown text changes on the next reload().
  if (role != Qt::EditRole || !index.isValid() || !editCell_) return false;
  editCell_(static_cast<std::size_t>(index.row()), columns_[static_cast<std::size_t>(index.column())],
            fromQt(value.toString()));
  return true;
}

}  // namespace apuracao::qt
