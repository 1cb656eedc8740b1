/*
 * Builds a QTableView over a GridModel for a ui::DataGrid and keeps the table's current row and
 * the grid's current row in step. User actions (header clicks, double clicks, row moves, cell
 * edits and search button presses) run through act() into ui::user functions. Changes on the
 * toolkit side come back through syncSpecific(), which either reloads the model or only
 * repositions the current row. While the view moves the selection itself, SyncGuard sets syncing_,
 * so the currentRowChanged handler does not send that move back to the grid. A private delegate
 * draws and edits the cells of columns that have a search button.
 */
#include "platform/qt/GridView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include "platform/qt/EditViews.h"
#include "platform/qt/GridModel.h"
#include "platform/ui/User.h"

namespace apuracao::qt {
namespace {

// Cells of a column with a search button: a "..." mark at the cell's right
// edge, and an editor whose "..." button presses the toolkit's column button
// (after handing the typed text over, as leaving the cell would).
class SearchButtonDelegate : public QStyledItemDelegate {
 public:
  // act_ is the view's act() wrapper. model_ is held by reference, so the model must still exist
  // whenever the delegate paints or edits. Both are parented to the same table.
  SearchButtonDelegate(ui::DataGrid& grid, const GridModel& model, std::function<void(std::function<void()>)> act,
                       QObject* parent)
      : QStyledItemDelegate(parent), grid_(&grid), model_(model), act_(std::move(act)) {}

  // Plain cells, and every cell of a read-only grid, paint as usual. Other cells paint in three
  // layers: first the background and selection over the full width with no text, then the text
  // ending short of the mark, then the framed "..." mark.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!hasButton(index) || grid_->readOnly()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // The text keeps clear of the mark.
    const QRect mark = buttonRect(option.rect);
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    QStyleOptionViewItem blank(cell);  // the cell's background and selection
    blank.text.clear();
    const QWidget* view = option.widget;
    QStyle* style = view != nullptr ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &blank, painter, view);
    // Ends the text rectangle 2 pixels before the mark, so long text is cut off instead of running
    // under it.
    cell.rect.setRight(mark.left() - 2);
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, so shrinking
    // by one keeps the frame inside the mark.
    painter->drawRect(mark.adjusted(0, 0, -1, -1));
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->drawText(mark, Qt::AlignCenter, QStringLiteral("..."));
    painter->restore();
  }

  // The editor is a line edit plus a tool button. setEditorData and setModelData find them by
  // their object names "text" and "search". The button takes no focus, so pressing it leaves focus
  // in the text, and its width equals the row height, which makes it square.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!hasButton(index)) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* editor = new QWidget(parent);
    auto* layout = new QHBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* text = new QLineEdit(editor);
    text->setObjectName(QStringLiteral("text"));
    text->setFrame(false);
    auto* button = new QToolButton(editor);
    button->setObjectName(QStringLiteral("search"));
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(option.rect.height());
    layout->addWidget(text, 1);
    layout->addWidget(button);
    // Focus given to the composite editor goes on to the line edit.
    editor->setFocusProxy(text);
    const auto row = static_cast<std::size_t>(index.row());
    // The grid's column index, not the section, is captured by value together with the row.
    const std::size_t column = model_.columnAt(index.column());
    QObject::connect(button, &QToolButton::clicked, editor, [this, editor, row, column] {
      // createEditor is const, but commitData is a non-const signal, so the const is cast away to
      // emit it.
      auto* self = const_cast<SearchButtonDelegate*>(this);
      // Committing first runs setModelData, and through it the model's edit callback, before the
      // button action reaches the grid. The grid is copied into a Ref that the closure checks
      // before it calls the grid.
      emit self->commitData(editor);
      ui::Ref<ui::DataGrid> grid = grid_;
      act_([grid, row, column] {
        if (grid) grid->userClickColumnButton(row, column);
      });
    });
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* text = editor->findChild<QLineEdit*>(QStringLiteral("text")))
      text->setText(index.data(Qt::EditRole).toString());
    else
      QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* text = editor->findChild<QLineEdit*>(QStringLiteral("text"))) {
      // setData runs only when the text differs from the cell's current text, so committing before
      // a button press with nothing typed sends no edit.
      if (text->text() != index.data(Qt::EditRole).toString()) model->setData(index, text->text(), Qt::EditRole);
    } else {
      QStyledItemDelegate::setModelData(editor, model, index);
    }
  }

 private:
  [[nodiscard]] bool hasButton(const QModelIndex& index) const {
    // The column is checked against the model's count before columnAt(), which uses at() and would
    // throw otherwise.
    return grid_ && index.isValid() && index.column() < model_.columnCount() &&
           grid_->column(model_.columnAt(index.column())).searchButton;
  }
  // A square inset 2 pixels from the top and bottom, with its right edge 1 pixel inside the cell.
  // For example, a cell at x 0..99, top 10, height 24 gives side 20 and the rect (78, 12, 20, 20),
  // covering x 78..97.
  static QRect buttonRect(const QRect& cell) {
    const int side = cell.height() - 4;
    return {cell.right() - side - 1, cell.top() + 2, side, side};
  }

  ui::Ref<ui::DataGrid> grid_;
  const GridModel& model_;
  std::function<void(std::function<void()>)> act_;
};

}  // namespace

GridView::GridView(FormWindow& window, ui::DataGrid& grid, QWidget* parent)
    : ControlView(window, grid, new QTableView(parent)), table_(static_cast<QTableView*>(widget())), model_(nullptr) {
  // Each handler captures this Ref and checks it before touching the grid.
  ui::Ref<ui::DataGrid> target = &grid;
  model_ = new GridModel(
      grid,
      [this, target](std::size_t row, std::size_t column, const std::string& text) {
        // Cell edits from the model become the toolkit's user edit, inside act().
        if (target) act([&] { ui::user::editCell(*target, row, column, text); });
      },
      table_);
  table_->setModel(model_);
  table_->setItemDelegate(new SearchButtonDelegate(
      grid, *model_, [this](const std::function<void()>& action) { act(action); }, table_));
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setAlternatingRowColors(true);
  table_->setWordWrap(false);
  table_->verticalHeader()->setVisible(false);
  // Rows are one text line plus 8 pixels. For example, a font 16 pixels high gives rows 24 pixels
  // high.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
  table_->horizontalHeader()->setHighlightSections(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->horizontalHeader()->setSectionsClickable(true);
  table_->setMinimumHeight(140);

  QObject::connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, context(), [this, target](int section) {
    if (!target || section < 0 || section >= model_->columnCount()) return;
    // Header sections are translated to the grid's column index before the title click is sent.
    const std::size_t column = model_->columnAt(section);
    act([&] { ui::user::clickTitle(*target, column); });
  });
  QObject::connect(table_, &QTableView::doubleClicked, context(), [this, target](const QModelIndex&) {
    // Only a read-only grid sends the double click to the toolkit. On an editable grid a double
    // click is one of the edit triggers set in syncSpecific, and it opens the cell editor.
    if (target && target->readOnly()) act([&] { ui::user::doubleClick(*target); });
  });
  QObject::connect(table_, &QTableView::clicked, context(), [this, target](const QModelIndex& index) {
    if (!target || !index.isValid()) return;
    // The clicked column becomes the focused one, as the toolkit's grids track it.
    target->setFocusedColumn(static_cast<std::size_t>(index.column()));
  });
  // The selection model is the table's; it survives model resets.
  QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, context(),
                   [this, target](const QModelIndex& current) {
                     // Moves made while syncing_ is set come from reload() or showCurrentRow() and
                     // are not sent back.
                     if (syncing_ || !target || !current.isValid()) return;
                     const auto row = static_cast<std::size_t>(current.row());
                     // When the grid is already on that row, no selectRow is sent.
                     if (target->currentRow() == row) return;
                     act([&] { ui::user::selectRow(*target, row); });
                   });
  // The constructor ends with reload(), so the table shows the grid's rows and its current row
  // from the start.
  reload();
}

void GridView::reload() {
  {
    // A model reset drops the table's current index, which can emit currentRowChanged. The guard
    // keeps that from reaching the grid.
    SyncGuard guard(syncing_);
    model_->reload();
  }
  auto& grid = static_cast<ui::DataGrid&>(control());
  const int sections = model_->columnCount();
  // Columns are fitted to their contents only once, and only once there is at least one row, so
  // the widths come from real data and not from an empty table.
  if (!sized_ && model_->rowCount() > 0) {
    table_->resizeColumnsToContents();
    sized_ = true;
  }
  for (int section = 0; section < sections; ++section) {
    const ui::GridColumn column = grid.column(model_->columnAt(section));
    // A width set on the grid column takes precedence. Otherwise a fitted width over 320 is
    // capped. For example, 450 becomes 320, while 200 stays.
    if (column.width > 0) table_->setColumnWidth(section, column.width);
    else if (table_->columnWidth(section) > 320) table_->setColumnWidth(section, 320);
  }
  showCurrentRow();
}

void GridView::showCurrentRow() {
  auto& grid = static_cast<ui::DataGrid&>(control());
  SyncGuard guard(syncing_);
  const auto row = grid.currentRow();
  // When the grid has no current row, or its row is outside the model's last snapshot, the
  // selection is cleared.
  if (!row || static_cast<int>(*row) >= model_->rowCount()) {
    table_->clearSelection();
    return;
  }
  // The focused column is clamped to the last section, and to 0 when there are no columns. For
  // example, focusedColumn 7 with 4 sections gives section 3.
  const int section = std::min(static_cast<int>(grid.focusedColumn()), std::max(0, model_->columnCount() - 1));
  const QModelIndex index = model_->index(static_cast<int>(*row), section);
  // The current index is set only when it differs, to avoid extra selection signals. The whole row
  // is selected, and the table then scrolls to it in either case.
  if (table_->currentIndex() != index)
    table_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  table_->scrollTo(index);
}

bool GridView::handlesKeyNatively(const QKeyEvent& event) const {
  // A cell editor is open: it edits, Enter and Escape end it.
  if (QApplication::focusWidget() != table_) {
    const int k = event.key();
    // Only text editing keys, Enter and Escape stay with the editor. Any other key returns false.
    return isTextEditingKey(event) || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape;
  }
  // Typing over an editable grid opens the cell editor.
  const QString text = event.text();
  // Space and keys held with Ctrl or Alt do not count as typing. With the table focused, arrows,
  // page keys and every other key return false.
  const bool typing = !text.isEmpty() && text[0].isPrint() && !text[0].isSpace() &&
                      (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
  return typing && !control().readOnly();
}

void GridView::refresh() { showCurrentRow(); }

// Data and Items changes rebuild the model. Row and Layout changes only move the selection.
// ReadOnly changes the edit triggers.
void GridView::syncSpecific(ui::Change what) {
  switch (what) {
    case ui::Change::Data:
    case ui::Change::Items: reload(); break;
    case ui::Change::Row:
    case ui::Change::Layout: showCurrentRow(); break;
    case ui::Change::ReadOnly:
      // A read-only grid opens no editors, so a double click goes to the toolkit's doubleClick.
      table_->setEditTriggers(control().readOnly() ? QAbstractItemView::NoEditTriggers
                                                   : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                         QAbstractItemView::AnyKeyPressed);
      break;
    default: break;
  }
}

}  // namespace apuracao::qt
