// Data-bound editors: each shows one field of its data source's current row
// and follows every move and change of it.
//
// Edits and memos write the typed text into the field when the focus leaves
// them (or at DataSource::updateRecord); check boxes, radio groups, combo boxes
// write the user's pick at once; date edits write when the typed date is taken.
// A field that refuses a value raises its error and the text stays for the
// user to correct. Loading a value from the dataset runs OnChange of edits and
// radio groups and OnClick of check boxes (whose checked state changed), as the
// original toolkit did; handlers that must not run then check the form's state.
#pragma once

#include <string>

#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldLink.h"
#include "platform/ui/Lists.h"

namespace apuracao::ui {

// The binding part every data-bound control shares.
class DataBound {
 public:
  [[nodiscard]] DataSource* dataSource() const { return link_.dataSource(); }
  void setDataSource(DataSource* source) { link_.setDataSource(source); }
  [[nodiscard]] const std::string& dataField() const { return link_.fieldName(); }
  void setDataField(std::string name) { link_.setFieldName(std::move(name)); }
  [[nodiscard]] db::Field* field() const { return link_.field(); }

 protected:
  DataBound(std::function<void(const db::Field*)> refresh, std::function<void()> update = {})
      : link_(std::move(refresh), std::move(update)) {}
  ~DataBound() = default;
  FieldLink link_;
};

template <class EditBase>
class DBTextEdit : public EditBase, public DataBound {
 public:
  DBTextEdit(Component& owner, std::string name);
  // Writes the typed text into the field when the user changed it.
  void updateRecord();
  // The field's edit mask unless the control has one of its own.
  [[nodiscard]] std::string displayMaskedText() const;

 protected:
  bool userMayEdit() override;
  void exiting() override;

 private:
  void load(const db::Field* changed);
};

extern template class DBTextEdit<Edit>;
extern template class DBTextEdit<Memo>;
using DBEdit = DBTextEdit<Edit>;
using DBMemo = DBTextEdit<Memo>;

class DBCheckBox : public CheckBox, public DataBound {
 public:
  DBCheckBox(Component& owner, std::string name, std::string caption = {});
  // Stored values of a text field; a Boolean field stores true and false.
  void setValues(std::string checked, std::string unchecked);
  void click() override;

 private:
  void load();
  std::string valueChecked_ = "S";
  std::string valueUnchecked_ = "N";
};

class DBRadioGroup : public RadioGroup, public DataBound {
 public:
  DBRadioGroup(Component& owner, std::string name, std::string caption = {});
  void setItems(std::vector<std::string> items, std::vector<std::string> values = {}) override;
  bool userChoose(int index) override;

 private:
  void load();
};

class DBComboBox : public ComboBox, public DataBound {
 public:
  DBComboBox(Component& owner, std::string name);
  void setItems(std::vector<std::string> items, std::vector<std::string> values = {}) override;
  bool userChoose(int index) override;
  bool userReplaceText(const std::string& text) override;

 private:
  void load();
};

class DBDateEdit : public DateEdit, public DataBound {
 public:
  DBDateEdit(Component& owner, std::string name);
  bool userReplaceText(const std::string& text) override;

 protected:
  bool userMayEdit() override;
  void exiting() override;

 private:
  void load();
  void write();
};

}  // namespace apuracao::ui
