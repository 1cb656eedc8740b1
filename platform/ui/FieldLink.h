// The link of a data-bound control to one field of its data source's current
// row: which field, whether the user may change it now, and the callbacks
// that keep the control in step.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/DataSource.h"

namespace apuracao::ui {

class FieldLink {
 public:
  // refresh: show the field again (after a move, a reload, or a change of `field`,
  // null meaning "everything"); update: write the control's pending input.
  FieldLink(std::function<void(const db::Field* changed)> refresh, std::function<void()> update = {});

  [[nodiscard]] DataSource* dataSource() const { return source_.get(); }
  void setDataSource(DataSource* source);
  [[nodiscard]] const std::string& fieldName() const { return fieldName_; }
  void setFieldName(std::string name);

  // The linked field of the active dataset, or nullptr.
  [[nodiscard]] db::Field* field() const;
  // The user may change the field now: the source lets them (autoEdit puts the
  // dataset in edit state) and the field is not read-only.
  bool startEdit();

 private:
  void relink();

  std::function<void(const db::Field*)> refresh_;
  std::function<void()> update_;
  Ref<DataSource> source_;
  std::string fieldName_;
  DataLinkHandle handle_;
};

}  // namespace apuracao::ui
