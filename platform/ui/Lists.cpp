/*
 * Item lists for combo boxes and radio groups, each showing items and optionally storing a
 * parallel list of values. ItemList lookups fall back to the shown item when no values were given,
 * setItems checks that the two lists match in length, and texts() and setTexts expose the items
 * for translation only when separate values keep the stored data unchanged.
 */
#include "platform/ui/Lists.h"

#include <algorithm>
#include <stdexcept>

namespace apuracao::ui {

namespace {
void checkValues(const std::vector<std::string>& items, const std::vector<std::string>& values) {
  // An empty value list means each item is its own value.
  if (!values.empty() && values.size() != items.size())
    throw std::invalid_argument("A list needs one stored value per item");
}
}  // namespace

int ItemList::indexOfValue(const std::string& value) const {
  const auto& keys = values_.empty() ? items_ : values_;
  auto it = std::ranges::find(keys, value);
  return it == keys.end() ? -1 : static_cast<int>(it - keys.begin());
}

std::string ItemList::valueAt(int index) const {
  // An out-of-range index, including -1 for no selection, gives an empty string.
  if (index < 0 || index >= static_cast<int>(items_.size())) return {};
  auto i = static_cast<std::size_t>(index);
  return values_.empty() ? items_[i] : values_[i];
}

ComboBox::ComboBox(Component& owner, std::string name) : WinControl(owner, std::move(name), true) {
  setColor(Color::window());
}

void ComboBox::setItems(std::vector<std::string> items, std::vector<std::string> values) {
  checkValues(items, values);
  items_ = std::move(items);
  values_ = std::move(values);
  notify(Change::Items);
  // A list that shrinks below the selection drops it: index 3 with two new items becomes -1 and
  // clears the text; otherwise the text follows the renamed item.
  if (itemIndex_ >= static_cast<int>(items_.size())) setItemIndex(-1);
  else if (itemIndex_ >= 0) setTextOnly(items_[static_cast<std::size_t>(itemIndex_)]);
}

void ComboBox::setItemIndex(int index) {
  // Out-of-range indexes are taken as -1; unlike the RadioGroup setter, this one fires no
  // onChange.
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  notify(Change::ItemIndex);
  setTextOnly(index < 0 ? std::string() : items_[static_cast<std::size_t>(index)]);
}

// With no selection the value is the typed text.
std::string ComboBox::value() const { return itemIndex_ >= 0 ? valueAt(itemIndex_) : text_; }

void ComboBox::setTextOnly(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  notify(Change::Text);
}

bool ComboBox::userChoose(int index) {
  if (readOnly() || index < 0 || index >= static_cast<int>(items_.size())) return false;
  if (onDropDown) onDropDown(*this);
  // onChange fires only when the choice differs, but click and OnCloseUp run on every accepted
  // choice.
  bool changed = index != itemIndex_;
  setItemIndex(index);
  if (changed && onChange) onChange(*this);
  click();
  if (onCloseUp) onCloseUp(*this);
  return true;
}

bool ComboBox::userReplaceText(const std::string& text) {
  if (readOnly()) return false;
  // A drop-down list accepts only the exact text of an item; other styles take any text and select
  // the first item that matches it, or none.
  if (style_ == ComboStyle::DropDownList) {
    auto it = std::ranges::find(items_, text);
    if (it == items_.end()) return false;
    return userChoose(static_cast<int>(it - items_.begin()));
  }
  auto it = std::ranges::find(items_, text);
  itemIndex_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  notify(Change::ItemIndex);
  setTextOnly(text);
  if (onChange) onChange(*this);
  return true;
}

std::vector<std::string> ComboBox::texts() const {
  std::vector<std::string> result = Control::texts();
  // Items that are their own stored values never translate.
  if (!values_.empty()) result.insert(result.end(), items_.begin(), items_.end());
  return result;
}

void ComboBox::setTexts(const std::vector<std::string>& texts) {
  Control::setTexts(texts);
  // Expects two leading texts followed by one per item, so five texts for three items; a different
  // count or unchanged items leave the list as it is, and the stored values never change.
  if (values_.empty() || texts.size() != 2 + items_.size() || std::equal(items_.begin(), items_.end(), texts.begin() + 2)) return;
  items_.assign(texts.begin() + 2, texts.end());
  notify(Change::Items);
  if (itemIndex_ >= 0) setTextOnly(items_[static_cast<std::size_t>(itemIndex_)]);
}

RadioGroup::RadioGroup(Component& owner, std::string name, std::string caption)
    : WinControl(owner, std::move(name), true) {
  setCaption(std::move(caption));
}

void RadioGroup::setItems(std::vector<std::string> items, std::vector<std::string> values) {
  checkValues(items, values);
  items_ = std::move(items);
  values_ = std::move(values);
  notify(Change::Items);
  if (itemIndex_ >= static_cast<int>(items_.size())) setItemIndex(-1);
}

void RadioGroup::setItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  notify(Change::ItemIndex);
  if (onChange) onChange(*this);
}

void RadioGroup::setColumns(int columns) {
  // Fewer than one column is ignored.
  if (columns < 1 || columns == columns_) return;
  columns_ = columns;
  notify(Change::Layout);
}

bool RadioGroup::userChoose(int index) {
  if (readOnly() || index < 0 || index >= static_cast<int>(items_.size())) return false;
  // setItemIndex fires onChange only on a real change; click runs on every accepted choice.
  setItemIndex(index);
  click();
  return true;
}

std::vector<std::string> RadioGroup::texts() const {
  std::vector<std::string> result = Control::texts();
  // Items that are their own stored values never translate.
  if (!values_.empty()) result.insert(result.end(), items_.begin(), items_.end());
  return result;
}

void RadioGroup::setTexts(const std::vector<std::string>& texts) {
  Control::setTexts(texts);
  if (values_.empty() || texts.size() != 2 + items_.size() || std::equal(items_.begin(), items_.end(), texts.begin() + 2)) return;
  items_.assign(texts.begin() + 2, texts.end());
  notify(Change::Items);
}

}  // namespace apuracao::ui
