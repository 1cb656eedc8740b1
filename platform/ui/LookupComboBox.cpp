/*
 * Keeps a look-up box's key value in step with its bound field and with its list dataset. Items
 * and text are rebuilt from the list source's rows on each call. The setters only notify the
 * control of Change::Items or Change::Value. Setting a key locates the matching list row, and
 * userChoose works the other way: it moves the list dataset and writes the chosen key into the
 * bound field.
 */
#include "platform/ui/LookupComboBox.h"

#include "platform/db/DbError.h"

namespace apuracao::ui {

namespace {
// Splits "Codigo;Nome" into {"Codigo", "Nome"}; empty parts from ";;" or a trailing ';' are
// dropped, so an empty string gives no fields.
std::vector<std::string> splitFields(const std::string& names) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start <= names.size()) {
    auto end = names.find(';', start);
    std::string part = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) result.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return result;
}
}  // namespace

LookupComboBox::LookupComboBox(Component& owner, std::string name)
    : WinControl(owner, std::move(name), true), DataBound([this](const db::Field*) { loadFromField(); }) {
  setColor(Color::window());
}

void LookupComboBox::setListSource(DataSource* source) {
  // Drops the old link first, so the previous source stops notifying this box.
  listLink_.reset();
  listSource_ = source;
  if (source != nullptr) {
    listLink_ = source->link([this](db::DatasetEvent event, const db::Field*) {
      if (event == db::DatasetEvent::Opened || event == db::DatasetEvent::Closed ||
          event == db::DatasetEvent::DataChanged)
        notify(Change::Items);
    });
  }
  notify(Change::Items);
}

void LookupComboBox::setKeyField(std::string name) {
  keyField_ = std::move(name);
  notify(Change::Items);
}

void LookupComboBox::setListField(std::string names) {
  listField_ = std::move(names);
  notify(Change::Items);
}

db::Dataset* LookupComboBox::listDataset() const {
  DataSource* source = listSource_.get();
  // Null unless a source is set and active; items() and itemIndex() then see no rows.
  return source != nullptr && source->active() ? source->dataset() : nullptr;
}

std::string LookupComboBox::rowText(std::size_t row) const {
  db::Dataset* list = listDataset();
  std::string text;
  for (const std::string& name : splitFields(listField_)) {
    const db::Field& f = list->fieldByName(name);
    if (!text.empty()) text += " - ";
    // Joins each field's display text for that row: "01" and "Matriz" give "01 - Matriz".
    text += f.displayTextOf(list->valueAt(row, f));
  }
  return text;
}

std::vector<std::string> LookupComboBox::items() const {
  std::vector<std::string> result;
  if (db::Dataset* list = listDataset())
    for (std::size_t row = 0; row < list->recordCount(); ++row) result.push_back(rowText(row));
  return result;
}

int LookupComboBox::itemIndex() const {
  db::Dataset* list = listDataset();
  if (list == nullptr || keyValue_.isNull()) return -1;
  const db::Field& key = list->fieldByName(keyField_);
  db::Value wanted;
  try {
    // The key is converted to the key field's type before comparing, and a key that cannot be
    // converted matches no row.
    wanted = key.converted(keyValue_);
  } catch (const db::DbError&) {
    return -1;
  }
  for (std::size_t row = 0; row < list->recordCount(); ++row)
    if (list->valueAt(row, key) == wanted) return static_cast<int>(row);
  return -1;
}

std::string LookupComboBox::text() const {
  int index = itemIndex();
  return index < 0 ? std::string() : rowText(static_cast<std::size_t>(index));
}

void LookupComboBox::setKeyValue(const db::Value& key) {
  // An equal key changes nothing: there is no notification and no locate.
  if (key == keyValue_) return;
  keyValue_ = key;
  notify(Change::Value);
  db::Dataset* list = listDataset();
  // The list dataset moves only while browsing, so a dataset being edited or inserted stays where
  // it is; a null key moves nothing.
  if (list != nullptr && !key.isNull() && list->state() == db::DatasetState::Browse) list->locate(keyField_, key);
}

void LookupComboBox::loadFromField() {
  // An unbound box keeps its key, and a bound box whose field is missing clears it.
  if (dataField().empty()) return;
  db::Field* f = field();
  setKeyValue(f != nullptr ? f->value() : db::Value());
}

bool LookupComboBox::userChoose(int index) {
  db::Dataset* list = listDataset();
  if (readOnly() || list == nullptr || index < 0 || static_cast<std::size_t>(index) >= list->recordCount()) return false;
  bool bound = !dataField().empty();
  // A bound field that cannot go into edit refuses the pick before any event runs.
  if (bound && !link_.startEdit()) return false;
  if (onDropDown) onDropDown(*this);
  const db::Value before = keyValue_;
  list->moveTo(static_cast<std::size_t>(index));
  db::Value key = list->fieldByName(keyField_).value();
  if (bound) {
    field()->setValue(key);
    // Reads the value back from the field, so the key takes the field's own form of the value.
    setKeyValue(field()->value());
  } else {
    setKeyValue(key);
  }
  if (!(before == keyValue_) && onChange) onChange(*this);
  click();
  if (onCloseUp) onCloseUp(*this);
  return true;
}

}  // namespace apuracao::ui
