/*
 * Turns a container's child views into Qt layouts according to an Arrangement. Rows and strips are
 * plain box layouts, while columns go through layOutColumn, which walks the children in order and
 * hands each one to a Blocks helper. Blocks keeps the current form layout and the current button
 * row open, so consecutive fields share one QFormLayout and consecutive push buttons share one
 * right-aligned row. A full-width widget closes both, and a button closes the form. The window
 * arrangement pulls tool strips to the top edge to edge, adds a one-pixel separator, and lays the
 * rest out as a column with margins.
 */
#include "platform/qt/FormLayout.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>

#include "platform/qt/ControlView.h"
#include "platform/qt/QtText.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "platform/ui/LookupComboBox.h"

namespace apuracao::qt {

namespace {

// Single-line inputs: beside their caption in a form row. Memos take the full width.
bool isInput(const ui::Control& c) {
  // A memo returns false before the other casts are tried, so it always falls to the full-width
  // branch of layOutColumn.
  if (dynamic_cast<const ui::Memo*>(&c) != nullptr) return false;
  return dynamic_cast<const ui::Edit*>(&c) != nullptr || dynamic_cast<const ui::DateEdit*>(&c) != nullptr ||
         dynamic_cast<const ui::ComboBox*>(&c) != nullptr || dynamic_cast<const ui::LookupComboBox*>(&c) != nullptr;
}

// Tracks the open form block and the open button row of one column. Each is created on first use
// and then forgotten (set to null while the column keeps owning it) when another kind of child
// breaks the run.
class Blocks {
 public:
  explicit Blocks(QBoxLayout& column) : column_(column) {}

  // `buttons`: the speed buttons that follow the input, beside it.
  void field(QWidget* caption, QWidget* input, const std::vector<QWidget*>& buttons = {}) {
    // A field ends any run of buttons, so a button after it starts a new row below the form.
    endButtons();
    // The form layout is created by the first field after a break; later fields add rows to the
    // same form.
    if (form_ == nullptr) {
      form_ = new QFormLayout;
      form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
      form_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
      form_->setHorizontalSpacing(10);
      form_->setVerticalSpacing(6);
      column_.addLayout(form_);
    }
    if (buttons.empty()) {
      if (caption != nullptr) form_->addRow(caption, input);
      else form_->addRow(QString(), input);
      return;
    }
    // With speed buttons, the input and its buttons share an inner row, and the trailing stretch
    // keeps them packed at the left.
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(input);
    for (QWidget* button : buttons) row->addWidget(button);
    row->addStretch(1);
    // A missing caption still adds a row with an empty label, so the input lines up in the field
    // column.
    if (caption != nullptr) form_->addRow(caption, row);
    else form_->addRow(QString(), row);
  }
  [[nodiscard]] bool inForm() const { return form_ != nullptr; }

  void button(QWidget* widget) {
    // Clearing the form means a field after this button row opens a new form below it.
    form_ = nullptr;
    if (buttons_ == nullptr) {
      buttons_ = new QHBoxLayout;
      buttons_->setSpacing(6);
      // The leading stretch pushes every button of the row to the right edge.
      buttons_->addStretch(1);
      column_.addSpacing(4);
      column_.addLayout(buttons_);
    }
    buttons_->addWidget(widget);
  }

  void whole(QWidget* widget, bool stretch) {
    form_ = nullptr;
    endButtons();
    // A stretch factor of 1 lets grids, memos and pages take the column's spare height.
    column_.addWidget(widget, stretch ? 1 : 0);
  }

 private:
  void endButtons() { buttons_ = nullptr; }
  QBoxLayout& column_;
  QFormLayout* form_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
};

// The speed buttons right after children[i], taken out of the column (i moves past them).
std::vector<QWidget*> followingSpeedButtons(const std::vector<ControlView*>& children, std::size_t& i) {
  std::vector<QWidget*> buttons;
  // Example: with children [Edit, SpeedButton, SpeedButton, Label] and i = 0, it returns two
  // widgets and leaves i = 2, so the caller's ++i lands on the Label.
  while (i + 1 < children.size() && dynamic_cast<const ui::SpeedButton*>(&children[i + 1]->control()) != nullptr)
    buttons.push_back(children[++i]->widget());
  return buttons;
}

// When fill is set and no child stretches, a trailing stretch keeps the content at the top.
void layOutColumn(QWidget& area, QBoxLayout& column, const std::vector<ControlView*>& children, bool fill) {
  Blocks blocks(column);
  bool anyStretch = false;
  for (std::size_t i = 0; i < children.size(); ++i) {
    ControlView& view = *children[i];
    const ui::Control& c = view.control();
    auto* label = dynamic_cast<const ui::Label*>(&c);
    ControlView* next = i + 1 < children.size() ? children[i + 1] : nullptr;
    // A label pairs with the next control when that control is an input or is the label's focus
    // control. Then i skips that control, so it is not laid out a second time.
    if (label != nullptr && next != nullptr &&
        (isInput(next->control()) || label->focusControl() == &next->control())) {
      ++i;
      blocks.field(view.widget(), next->widget(), followingSpeedButtons(children, i));
    } else if (isInput(c)) {
      // An input with no label before it gets a caption built from its own caption text. The buddy
      // lets that caption's mnemonic focus the input.
      QLabel* caption = nullptr;
      if (!c.caption().empty()) caption = new QLabel(toQt(c.caption()), &area);
      blocks.field(caption, view.widget(), followingSpeedButtons(children, i));
      if (caption != nullptr) caption->setBuddy(view.focusTarget());
    } else if (dynamic_cast<const ui::CheckBox*>(&c) != nullptr && blocks.inForm()) {
      blocks.field(nullptr, view.widget());
    } else if (dynamic_cast<const ui::Button*>(&c) != nullptr) {
      blocks.button(view.widget());
    } else {
      blocks.whole(view.widget(), view.stretches());
      anyStretch = anyStretch || view.stretches();
    }
  }
  if (!anyStretch && fill) column.addStretch(1);
}

}  // namespace

// Only direct children are searched for a tool bar.
bool isToolStrip(const ui::Control& c) {
  if (dynamic_cast<const ui::ToolBar*>(&c) != nullptr) return true;
  if (dynamic_cast<const ui::Panel*>(&c) == nullptr) return false;
  for (const ui::Control* child : c.controls())
    if (dynamic_cast<const ui::ToolBar*>(child) != nullptr) return true;
  return false;
}

// Each arrangement installs a new layout on area, so area must not have a layout yet.
void layOut(QWidget& area, const std::vector<ControlView*>& children, Arrangement arrangement, int margin) {
  if (arrangement == Arrangement::Row) {
    auto* row = new QHBoxLayout(&area);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    for (ControlView* view : children) row->addWidget(view->widget());
    row->addStretch(1);
    return;
  }
  auto* outer = new QVBoxLayout(&area);
  if (arrangement == Arrangement::Strip) {
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    for (ControlView* view : children) outer->addWidget(view->widget());
    return;
  }
  if (arrangement == Arrangement::Column) {
    // Group boxes and pages pass a margin, which also turns on fill; panels pass 0.
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(6);
    layOutColumn(area, *outer, children, margin > 0);
    return;
  }
  // The window: tool strips first and edge to edge, then the body with margins.
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  std::vector<ControlView*> body;
  bool strips = false;
  for (ControlView* view : children) {
    if (isToolStrip(view->control())) {
      outer->addWidget(view->widget());
      strips = true;
    } else {
      body.push_back(view);
    }
  }
  // The separator appears only when at least one tool strip was placed.
  if (strips) {
    auto* line = new QFrame(&area);
    line->setObjectName(QStringLiteral("toolStripLine"));
    line->setFixedHeight(1);
    outer->addWidget(line);
  }
  auto* column = new QVBoxLayout;
  column->setContentsMargins(12, 10, 12, 12);
  column->setSpacing(8);
  // A stretch factor of 1 gives the body all height below the strips and the menu bar.
  outer->addLayout(column, 1);
  layOutColumn(area, *column, body, true);
}

}  // namespace apuracao::qt
