// Item lists: combo boxes and radio groups.
//
// Both hold item captions and, optionally, a stored value per item ("Anual"
// stored as "A"). A user's pick runs, for a combo box, OnDropDown, OnChange,
// OnClick and OnCloseUp in that order; for a radio group OnChange and
// OnClick. Code that sets the item index runs OnChange of a radio group only.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace apuracao::ui {

class ItemList {
 public:
  [[nodiscard]] const std::vector<std::string>& items() const { return items_; }
  // Stored value of each item; empty when the items store their captions.
  [[nodiscard]] const std::vector<std::string>& values() const { return values_; }
  [[nodiscard]] int indexOfValue(const std::string& value) const;
  [[nodiscard]] std::string valueAt(int index) const;

 protected:
  std::vector<std::string> items_;
  std::vector<std::string> values_;
};

enum class ComboStyle { DropDown, DropDownList };

class ComboBox : public WinControl, public ItemList {
 public:
  ComboBox(Component& owner, std::string name);
  // values: empty, or one per item.
  virtual void setItems(std::vector<std::string> items, std::vector<std::string> values = {});
  [[nodiscard]] int itemIndex() const { return itemIndex_; }
  virtual void setItemIndex(int index);
  // The stored value of the chosen item, or the typed text when none is chosen.
  [[nodiscard]] std::string value() const;
  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] ComboStyle style() const { return style_; }
  void setStyle(ComboStyle style) { style_ = style; }

  bool userChoose(int index) override;
  bool userReplaceText(const std::string& text) override;
  std::vector<std::string> texts() const override;
  void setTexts(const std::vector<std::string>& texts) override;

  NotifyEvent onChange;
  NotifyEvent onDropDown;
  NotifyEvent onCloseUp;

 protected:
  void setTextOnly(std::string text);

 private:
  int itemIndex_ = -1;
  std::string text_;
  ComboStyle style_ = ComboStyle::DropDownList;
};

class RadioGroup : public WinControl, public ItemList {
 public:
  RadioGroup(Component& owner, std::string name, std::string caption = {});
  virtual void setItems(std::vector<std::string> items, std::vector<std::string> values = {});
  [[nodiscard]] int itemIndex() const { return itemIndex_; }
  virtual void setItemIndex(int index);
  // The stored value of the chosen item; empty when none is chosen.
  [[nodiscard]] std::string value() const { return valueAt(itemIndex_); }
  [[nodiscard]] int columns() const { return columns_; }
  void setColumns(int columns);

  bool userChoose(int index) override;
  std::vector<std::string> texts() const override;
  void setTexts(const std::vector<std::string>& texts) override;

  NotifyEvent onChange;

 private:
  int itemIndex_ = -1;
  int columns_ = 1;
};

}  // namespace apuracao::ui
