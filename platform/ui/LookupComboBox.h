// Look-up combo boxes (`DBLookupComboBoxEmpresa`, `lkpCodQualificacaoCont`):
// the list is the rows of a list data source, each shown by its list field;
// the box's value is the key field of the chosen row.
//
// Setting the key value (from code, or from the bound field when the box has
// a data source of its own) moves the list dataset to the row with that key,
// so handlers of the list dataset see the choice. A user's pick moves the
// list dataset, sets the key (and the bound field), then runs OnChange (when
// the key changed), OnClick and OnCloseUp.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/DbControls.h"

namespace apuracao::ui {

class LookupComboBox : public WinControl, public DataBound {
 public:
  LookupComboBox(Component& owner, std::string name);

  [[nodiscard]] DataSource* listSource() const { return listSource_.get(); }
  void setListSource(DataSource* source);
  [[nodiscard]] const std::string& keyField() const { return keyField_; }
  void setKeyField(std::string name);
  // One field, or several separated by ';' shown joined by " - ".
  [[nodiscard]] const std::string& listField() const { return listField_; }
  void setListField(std::string names);

  // The shown text of every list row.
  [[nodiscard]] std::vector<std::string> items() const;
  [[nodiscard]] const db::Value& keyValue() const { return keyValue_; }
  void setKeyValue(const db::Value& key);
  // The list row holding the key value, or -1.
  [[nodiscard]] int itemIndex() const;
  [[nodiscard]] std::string text() const;

  bool userChoose(int index) override;

  NotifyEvent onChange;
  NotifyEvent onDropDown;
  NotifyEvent onCloseUp;

 private:
  void loadFromField();
  [[nodiscard]] db::Dataset* listDataset() const;
  [[nodiscard]] std::string rowText(std::size_t row) const;

  Ref<DataSource> listSource_;
  DataLinkHandle listLink_;
  std::string keyField_;
  std::string listField_;
  db::Value keyValue_;
};

}  // namespace apuracao::ui
