/*
 * Views for combo boxes, look-up combo boxes and radio groups. Each forwards the user's pick
 * through act() to ui::user::choose, and an editable combo also forwards typed text to
 * ui::user::edit. Changes on the toolkit side come back through syncSpecific() under a SyncGuard.
 * While syncing_ is set, every signal handler ignores what it sees, so updates made by the view
 * are not echoed back. Both combo views share the list key test and the item refresh below.
 */
#include "platform/qt/ListViews.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/qt/EditViews.h"
#include "platform/qt/QtText.h"
#include "platform/ui/User.h"

namespace apuracao::qt {

namespace {

// Alt+Down and Alt+Up, or unmodified Up, Down, F4 and Space, belong to the combo. Any other
// modifier combination leaves the key to the toolkit.
bool isListKey(const QKeyEvent& event) {
  const int k = event.key();
  if (event.modifiers() == Qt::AltModifier) return k == Qt::Key_Down || k == Qt::Key_Up;
  if (event.modifiers() != Qt::NoModifier) return false;
  return k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_F4 || k == Qt::Key_Space;
}

// The combo is rebuilt only when the count or some item text differs, so refreshing an unchanged
// list leaves the combo as it is.
void showItems(QComboBox& combo, const std::vector<std::string>& items) {
  bool same = combo.count() == static_cast<int>(items.size());
  for (int i = 0; same && i < combo.count(); ++i) same = combo.itemText(i) == toQt(items[static_cast<std::size_t>(i)]);
  if (same) return;
  combo.clear();
  for (const std::string& item : items) combo.addItem(toQt(item));
}

}  // namespace

// ---- combo boxes ----

ComboView::ComboView(FormWindow& window, ui::ComboBox& combo, QWidget* parent)
    : ControlView(window, combo, new QComboBox(parent)), combo_(static_cast<QComboBox*>(widget())) {
  combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  combo_->setMinimumContentsLength(8);
  ui::Ref<ui::Control> target = &combo;
  // Qt emits activated only for picks the user makes, not for setCurrentIndex, so syncing sends no
  // choose. The syncing_ check adds a second guard.
  QObject::connect(combo_, &QComboBox::activated, context(), [this, target](int index) {
    if (syncing_ || !target) return;
    act([&] { ui::user::choose(*target, index); });
  });
}

bool ComboView::handlesKeyNatively(const QKeyEvent& event) const {
  // An editable combo also keeps text editing keys for its line edit.
  return isListKey(event) || (combo_->isEditable() && isTextEditingKey(event));
}

void ComboView::syncSpecific(ui::Change what) {
  auto& combo = static_cast<ui::ComboBox&>(control());
  SyncGuard guard(syncing_);
  switch (what) {
    case ui::Change::Items: {
      // Only the DropDown style is editable. The line edit exists only after setEditable(true), so
      // the textEdited connection is made each time the combo becomes editable.
      const bool editable = combo.style() == ui::ComboStyle::DropDown;
      if (combo_->isEditable() != editable) {
        combo_->setEditable(editable);
        if (editable) {
          ui::Ref<ui::Control> target = &combo;
          QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, context(), [this, target](const QString& text) {
            if (syncing_ || !target) return;
            act([&] { ui::user::edit(*target, fromQt(text)); });
          });
        }
      }
      showItems(*combo_, combo.items());
      // The index is set after the items, so it points into the list just shown.
      combo_->setCurrentIndex(combo.itemIndex());
      break;
    }
    case ui::Change::ItemIndex:
    case ui::Change::Text:
      combo_->setCurrentIndex(combo.itemIndex());
      // The toolkit's text may match no item, so an editable combo is given that text whenever it
      // differs from what is shown.
      if (combo_->isEditable() && combo_->currentText() != toQt(combo.text())) combo_->setEditText(toQt(combo.text()));
      break;
    case ui::Change::ReadOnly:
      // A non-editable combo has no line edit, so a ReadOnly change does nothing to it.
      if (combo_->lineEdit() != nullptr) combo_->lineEdit()->setReadOnly(combo.readOnly());
      break;
    default: break;
  }
}

// ---- look-up combo boxes ----

LookupView::LookupView(FormWindow& window, ui::LookupComboBox& lookup, QWidget* parent)
    : ControlView(window, lookup, new QComboBox(parent)), combo_(static_cast<QComboBox*>(widget())) {
  combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  combo_->setMinimumContentsLength(12);
  ui::Ref<ui::Control> target = &lookup;
  QObject::connect(combo_, &QComboBox::activated, context(), [this, target](int index) {
    if (syncing_ || !target) return;
    act([&] { ui::user::choose(*target, index); });
  });
}

bool LookupView::handlesKeyNatively(const QKeyEvent& event) const { return isListKey(event); }

void LookupView::syncSpecific(ui::Change what) {
  // Only Items and Value changes matter. A Value change only selects a different index.
  if (what != ui::Change::Items && what != ui::Change::Value) return;
  auto& lookup = static_cast<ui::LookupComboBox&>(control());
  SyncGuard guard(syncing_);
  try {
    if (what == ui::Change::Items) showItems(*combo_, lookup.items());
    combo_->setCurrentIndex(lookup.itemIndex());
  } catch (const std::exception&) {
    // A list field the list dataset lacks: the box stays empty rather than failing the window.
    combo_->clear();
  }
}

// ---- radio groups ----

RadioGroupView::RadioGroupView(FormWindow& window, ui::RadioGroup& group, QWidget* parent)
    : ControlView(window, group, new QGroupBox(parent)),
      box_(static_cast<QGroupBox*>(widget())),
      grid_(new QGridLayout(box_)) {
  // This spacing lasts only until the first rebuild of the buttons, which widens it to 32.
  grid_->setHorizontalSpacing(18);
  grid_->setVerticalSpacing(4);
}

// Focus goes to the checked button, then to the first button, and to the group box itself when
// there are no buttons.
QWidget* RadioGroupView::focusTarget() const {
  const int index = static_cast<ui::RadioGroup&>(control()).itemIndex();
  if (index >= 0 && index < static_cast<int>(buttons_.size())) return buttons_[static_cast<std::size_t>(index)];
  return buttons_.empty() ? widget() : buttons_.front();
}

bool RadioGroupView::handlesKeyNatively(const QKeyEvent& event) const {
  // Only an unmodified Space stays with the focused radio button.
  return event.key() == Qt::Key_Space && event.modifiers() == Qt::NoModifier;
}

void RadioGroupView::syncCaption() { box_->setTitle(toQt(control().caption())); }

void RadioGroupView::rebuildButtons() {
  auto& group = static_cast<ui::RadioGroup&>(control());
  // When the items and the column count are unchanged, the buttons are kept, with their focus and
  // connections.
  if (group.items() == shownItems_ && group.columns() == shownColumns_) return;
  for (QAbstractButton* button : buttons_) delete button;
  buttons_.clear();
  shownItems_ = group.items();
  shownColumns_ = group.columns();
  const int columns = std::max(1, group.columns());
  // Rows are the item count divided by the columns, rounded up. For example, 5 items in 2 columns
  // give 3 rows, so item 3 goes to row 0, column 1, and item 4 to row 1, column 1. Zero items give
  // zero rows.
  const int rows = (static_cast<int>(shownItems_.size()) + columns - 1) / columns;
  ui::Ref<ui::Control> target = &group;
  for (int i = 0; i < static_cast<int>(shownItems_.size()); ++i) {
    auto* button = new QRadioButton(toQt(shownItems_[static_cast<std::size_t>(i)]), box_);
    // Buttons do not uncheck one another. Which one is checked is set only by syncSpecific() from
    // the group's itemIndex.
    button->setAutoExclusive(false);
    button->setFocusPolicy(Qt::TabFocus);
    // Items run down the first column, then the next, as the toolkit's groups do.
    grid_->addWidget(button, rows == 0 ? 0 : i % rows, rows == 0 ? 0 : i / rows);
    // The item index is captured by value, so each button sends its own position to choose.
    QObject::connect(button, &QRadioButton::clicked, context(), [this, target, i] {
      if (syncing_ || !target) return;
      act([&] { ui::user::choose(*target, i); });
    });
    buttons_.push_back(button);
  }
  // Items keep their natural width side by side; a wide group leaves its spare room at the right.
  for (int column = 0; column < grid_->columnCount(); ++column) grid_->setColumnStretch(column, 0);
  // The empty column just after the last used one takes all spare width. For example, with 3
  // columns, columns 0–2 get stretch 0 and column 3 gets stretch 1.
  grid_->setColumnStretch(columns, 1);
  grid_->setHorizontalSpacing(32);
}

void RadioGroupView::syncSpecific(ui::Change what) {
  if (what != ui::Change::Items && what != ui::Change::ItemIndex && what != ui::Change::Layout) return;
  SyncGuard guard(syncing_);
  rebuildButtons();
  const int index = static_cast<ui::RadioGroup&>(control()).itemIndex();
  // Exactly the button at itemIndex is checked, or none when the index is out of range, such as
  // -1.
  for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) buttons_[static_cast<std::size_t>(i)]->setChecked(i == index);
}

}  // namespace apuracao::qt
