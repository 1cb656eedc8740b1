/*
 * Shows a data source's dataset as rows and columns, taken from the defined GridColumn list or,
 * while that list is empty, from the dataset's visible fields. setDataSource registers a link
 * callback that turns dataset events into change notifications for the renderer. Counts, cells and
 * captions all go through dataset(), which is null unless the source is active, so a closed or
 * disabled source gives no rows and empty cells. User actions move the dataset's current record
 * through userSelectRow before editing or pressing a column button, so handlers see the chosen row
 * as current.
 */
#include "platform/ui/DataGrid.h"

#include <algorithm>

#include "platform/db/FieldFormat.h"

namespace apuracao::ui {


DataGrid::DataGrid(Component& owner, std::string name) : WinControl(owner, std::move(name), true) {
  setColor(Color::window());
}

void DataGrid::setDataSource(DataSource* source) {
  // Dropping the old link first stops the previous source from calling this grid once the new
  // source is stored.
  link_.reset();
  source_ = source;
  if (source != nullptr) {
    link_ = source->link([this](db::DatasetEvent event, const db::Field*) {
      switch (event) {
        // A scroll only moves the current row; every other event except StateChanged may change
        // what the cells show.
        case db::DatasetEvent::Scrolled: notify(Change::Row); break;
        case db::DatasetEvent::StateChanged: break;
        default: notify(Change::Data); break;
      }
    });
  }
  // Notifies even when the source is null, so a renderer redraws an emptied grid.
  notify(Change::Data);
}

db::Dataset* DataGrid::dataset() const {
  DataSource* source = source_.get();
  return source != nullptr && source->active() ? source->dataset() : nullptr;
}

std::size_t DataGrid::addColumn(GridColumn column) {
  columns_.push_back(std::move(column));
  notify(Change::Items);
  return columns_.size() - 1;
}

void DataGrid::clearColumns() {
  columns_.clear();
  focusedColumn_ = 0;
  notify(Change::Items);
}

std::size_t DataGrid::columnCount() const {
  // Defined columns win; fields are used only while columns_ is empty. For example, fields A
  // (visible), B (hidden) and C (visible) with no defined columns give 2.
  if (!columns_.empty()) return columns_.size();
  db::Dataset* d = dataset();
  if (d == nullptr) return 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < d->fieldCount(); ++i)
    if (d->field(i).visible) ++n;
  return n;
}

GridColumn DataGrid::column(std::size_t index) const {
  if (!columns_.empty()) return columns_.at(index);
  db::Dataset* d = dataset();
  std::size_t n = 0;
  for (std::size_t i = 0; d != nullptr && i < d->fieldCount(); ++i) {
    if (!d->field(i).visible) continue;
    // n counts visible fields only, and the post-increment compares before counting: with A,
    // hidden B and C, index 1 reaches C.
    if (n++ != index) continue;
    GridColumn c;
    c.fieldName = d->field(i).name();
    return c;
  }
  // Also reached when there is no dataset, since the loop then never runs.
  throw std::out_of_range("Grid " + name() + " has no column " + std::to_string(index));
}

void DataGrid::setColumn(std::size_t index, GridColumn column) {
  // at() throws for a bad index; while columns come from fields columns_ is empty, so every index
  // throws here.
  columns_.at(index) = std::move(column);
  notify(Change::Items);
}

void DataGrid::setColumnVisible(std::size_t index, bool visible) {
  if (columns_.at(index).visible == visible) return;
  columns_[index].visible = visible;
  notify(Change::Items);
}

std::optional<std::size_t> DataGrid::findColumn(std::string_view fieldName) const {
  for (std::size_t i = 0; i < columnCount(); ++i)
    if (sameName(column(i).fieldName, fieldName)) return i;
  return std::nullopt;
}

std::vector<std::size_t> DataGrid::visibleColumns() const {
  std::vector<std::size_t> result;
  for (std::size_t i = 0; i < columnCount(); ++i)
    if (column(i).visible) result.push_back(i);
  return result;
}

std::size_t DataGrid::rowCount() const {
  db::Dataset* d = dataset();
  return d == nullptr ? 0 : d->recordCount();
}

std::optional<std::size_t> DataGrid::currentRow() const {
  db::Dataset* d = dataset();
  if (d == nullptr || d->isEmpty()) return std::nullopt;
  return d->recNo();
}

const db::Field* DataGrid::fieldOf(const GridColumn& column) const {
  db::Dataset* d = dataset();
  return d == nullptr ? nullptr : d->findField(column.fieldName);
}

std::string DataGrid::cellText(std::size_t row, std::size_t columnIndex) const {
  GridColumn c = column(columnIndex);
  const db::Field* f = fieldOf(c);
  // An unknown column index throws in column(); an unknown field or a row past the end gives an
  // empty text.
  if (f == nullptr || row >= rowCount()) return {};
  // Reads the given row directly, without moving the dataset's current record.
  const db::Value& v = dataset()->valueAt(row, *f);
  // Without a column format, or for a null value, the field's own display text is used.
  if (c.displayFormat.empty() || v.isNull()) return f->displayTextOf(v);
  switch (v.type()) {
    case db::ValueType::Integer:
    // Integers are formatted through their decimal value so one number formatter serves both
    // types.
    case db::ValueType::Decimal: return db::formatNumber(v.asDecimal(), c.displayFormat);
    // A plain date is widened to a DateTime so the date-time formatter can apply the column's
    // format.
    case db::ValueType::Date: return db::formatDateTime(db::DateTime(v.asDate()), c.displayFormat);
    case db::ValueType::DateTime: return db::formatDateTime(v.asDateTime(), c.displayFormat);
    default: return f->displayTextOf(v);
  }
}

std::string DataGrid::columnCaption(std::size_t columnIndex) const {
  GridColumn c = column(columnIndex);
  if (!c.caption.empty()) return c.caption;
  const db::Field* f = fieldOf(c);
  // Falls back to the field name when the field cannot be found, for example while the dataset is
  // closed.
  return f != nullptr ? f->label() : c.fieldName;
}

CellStyle DataGrid::cellStyle(std::size_t row, std::size_t columnIndex) {
  CellStyle style;
  // The style starts as not bold with no colours; the handler changes it in place.
  if (onDrawCell) onDrawCell(*this, row, column(columnIndex), style);
  return style;
}

void DataGrid::setFocusedColumn(std::size_t visibleIndex) {
  // focusedColumn_ indexes visibleColumns(), not columns_; an unchanged value sends no Layout
  // notification.
  if (visibleIndex == focusedColumn_) return;
  focusedColumn_ = visibleIndex;
  notify(Change::Layout);
}

bool DataGrid::userSelectRow(std::size_t row) {
  db::Dataset* d = dataset();
  if (d == nullptr || row >= d->recordCount()) return false;
  // Returns true even when the row is already current and nothing moves.
  if (row != d->recNo()) d->moveTo(row);
  return true;
}

bool DataGrid::userClickTitle(std::size_t columnIndex) {
  if (columnIndex >= columnCount()) return false;
  if (onTitleClick) onTitleClick(*this, columnIndex);
  return true;
}

bool DataGrid::userEditCell(std::size_t row, std::size_t columnIndex, const std::string& text) {
  if (readOnly() || columnIndex >= columnCount() || !userSelectRow(row)) return false;
  // The row is entered first: a page may open or close the column for the row it becomes.
  const GridColumn c = column(columnIndex);
  db::Field* f = dataset()->findField(c.fieldName);
  // A read-only column, a missing field and a read-only field each refuse the edit, checked after
  // the row has been entered.
  if (c.readOnly || f == nullptr || f->readOnly) return false;
  // dataset() was non-null above, so source_ is set; edit() may put the dataset in edit state
  // through autoEdit.
  if (!source_->edit()) return false;
  f->setText(text);
  return true;
}

void DataGrid::keyDown(Key& key, Shift /*shift*/) {
  db::Dataset* d = dataset();
  // With no rows every key is ignored, including Left, Right and F3.
  if (d == nullptr || d->isEmpty()) return;
  // Safe from underflow because the dataset is not empty here.
  std::size_t last = d->recordCount() - 1;
  std::size_t row = d->recNo();
  switch (key) {
    case Key::Up: row = row == 0 ? 0 : row - 1; break;
    case Key::Down: row = std::min(row + 1, last); break;
    // Pages by 10 rows, clamped at 0: row 7 goes to 0, row 25 to 15.
    case Key::PageUp: row = row < 10 ? 0 : row - 10; break;
    // Clamped at the last row: with 12 rows (last 11), row 5 goes to 11.
    case Key::PageDown: row = std::min(row + 10, last); break;
    case Key::Home: row = 0; break;
    case Key::End: row = last; break;
    case Key::Left:
      // Column moves return without clearing key, so the key still reaches later handling.
      if (focusedColumn_ > 0) setFocusedColumn(focusedColumn_ - 1);
      return;
    case Key::Right:
      if (focusedColumn_ + 1 < visibleColumns().size()) setFocusedColumn(focusedColumn_ + 1);
      return;
    case Key::F3:
      // F3 presses the search button of the focused visible column on the current row; the key is
      // consumed only when a button was actually pressed.
      if (const auto visible = visibleColumns(); focusedColumn_ < visible.size() &&
                                                 userClickColumnButton(row, visible[focusedColumn_]))
        key = Key::None;
      return;
    default: return;
  }
  // Row keys consume the key even when the row does not change, as at the top with Up.
  userSelectRow(row);
  key = Key::None;
}

bool DataGrid::userClickColumnButton(std::size_t row, std::size_t columnIndex) {
  // Checks the control's enabled state, not readOnly, so a read-only grid still lets the button
  // run.
  if (!enabled() || columnIndex >= columnCount()) return false;
  const GridColumn c = column(columnIndex);
  // The row is selected before the handler runs, so onColumnButton sees it as the dataset's
  // current record.
  if (!c.searchButton || !userSelectRow(row)) return false;
  if (onColumnButton) onColumnButton(*this, c);
  return true;
}

std::vector<std::string> DataGrid::texts() const {
  std::vector<std::string> result = Control::texts();
  // Only defined columns contribute: all captions first, then all bands, in column order.
  for (const GridColumn& c : columns_) result.push_back(c.caption);
  for (const GridColumn& c : columns_) result.push_back(c.band);
  return result;
}

void DataGrid::setTexts(const std::vector<std::string>& texts) {
  Control::setTexts(texts);
  // Expects the two leading base entries plus a caption and a band per column; with 3 columns that
  // is 8 texts, captions at 2..4 and bands at 5..7. Any other size leaves the columns untouched.
  if (texts.size() != 2 + 2 * columns_.size()) return;
  bool changed = false;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // Pairs each source text with its target so captions and bands share one compare-and-assign
    // loop.
    for (auto [text, target] : {std::pair{&texts[2 + i], &columns_[i].caption},
                                std::pair{&texts[2 + columns_.size() + i], &columns_[i].band}}) {
      if (*target == *text) continue;
      *target = *text;
      changed = true;
    }
  }
  // A single Items notification covers every caption and band that changed.
  if (changed) notify(Change::Items);
}

}  // namespace apuracao::ui
