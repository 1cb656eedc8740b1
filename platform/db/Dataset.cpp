/*
 * Keeps a query's rows in memory as Records, each with current values, original values and an
 * update status, plus a list of deleted records and their positions. open() runs fetch(), which
 * runs the Query, reads every row, works out field types and builds or checks the field list;
 * adopt() then stores the rows and fills calculated fields, and finishOpen() enters Browse.
 * Navigation first passes through checkBrowseMode(), which posts or cancels a pending edit, and
 * then through scrollTo(). Field writes all go through assign(), whether they come from the user
 * or from onCalcFields while calculating_ names a record. Every change goes out through notify(),
 * which holds events back while controls are disabled.
 */
#include "platform/db/Dataset.h"

#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace apuracao::db {
namespace {

// A single shared null, returned by reference wherever no record supplies a value, so callers
// never hold a reference to a temporary.
const Value& nullValue() {
  static const Value kNull;
  return kNull;
}

// Lets parameter names be written with or without the SQL colon: ":id" and "id" reach the same
// key.
std::string_view withoutColon(std::string_view name) {
  if (!name.empty() && name.front() == ':') name.remove_prefix(1);
  return name;
}

// Used only for expression columns with no usable declared type; Null and Text both end as Text.
FieldType fieldTypeOfValue(ValueType type) {
  switch (type) {
    case ValueType::Boolean: return FieldType::Boolean;
    case ValueType::Integer: return FieldType::Integer;
    case ValueType::Decimal: return FieldType::Decimal;
    case ValueType::Date: return FieldType::Date;
    case ValueType::DateTime: return FieldType::DateTime;
    case ValueType::Blob: return FieldType::Blob;
    case ValueType::Null:
    case ValueType::Text: break;
  }
  return FieldType::Text;
}

}  // namespace

Dataset::Dataset(Connection& connection) : connection_(&connection) {}
Dataset::Dataset() = default;
Dataset::~Dataset() = default;

std::string Dataset::describe() const { return name.empty() ? "Dataset" : "Dataset '" + name + "'"; }

// A later call with the same name, in any case or with a colon, replaces the earlier value.
void Dataset::setParam(std::string_view paramName, Value value) {
  params_[upperName(withoutColon(paramName))] = std::move(value);
}

// Null pointer for a name never set, so callers can tell "unset" from "set to null".
const Value* Dataset::param(std::string_view paramName) const {
  auto it = params_.find(upperName(withoutColon(paramName)));
  return it == params_.end() ? nullptr : &it->second;
}

// --- fields ------------------------------------------------------------------

Field* Dataset::findField(std::string_view fieldName) const {
  const std::string wanted = upperName(fieldName);
  for (const auto& f : fields_)
    if (f->key_ == wanted) return f.get();
  return nullptr;
}

Field& Dataset::fieldByName(std::string_view fieldName) const {
  if (Field* f = findField(fieldName)) return *f;
  throw DbError("Field '" + std::string(fieldName) + "' not found");
}

// A field with this name that came from an earlier open and was never defined is replaced by the
// new definition. A name defined twice throws. The new field always goes to the end of the list.
Field& Dataset::define(std::string fieldName, FieldType type, int size, FieldKind kind) {
  if (isActive()) throw DbError(describe() + " is open: fields are defined while it is closed");
  const std::string wanted = upperName(fieldName);
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    if ((*it)->key_ != wanted) continue;
    if ((*it)->defined_) throw DbError("Field '" + fieldName + "' is already defined");
    fields_.erase(it);  // a field left from an earlier open gives way to the definition
    break;
  }
  fields_.push_back(std::make_unique<Field>(*this, std::move(fieldName), type, size, kind));
  fields_.back()->defined_ = true;
  // The erase above shifts positions, and index_ must match each field's place in fields_.
  reindexFields();
  return *fields_.back();
}

Field& Dataset::defineField(std::string fieldName, FieldType type, int size) {
  return define(std::move(fieldName), type, size, FieldKind::Data);
}

Field& Dataset::defineCalculatedField(std::string fieldName, FieldType type, int size) {
  return define(std::move(fieldName), type, size, FieldKind::InternalCalc);
}

// index_ addresses a field's slot in every Record's values, so it must be renumbered after any
// change to fields_.
void Dataset::reindexFields() {
  for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->index_ = i;
}

// The first pass checks that every defined data field has a column, so open fails before the list
// is touched. The second pass builds the list in column order and moves existing fields over, so
// the same objects keep their settings. Only fields that were not defined take the column's type
// and size. Calculated fields follow the columns, and fields with no column are destroyed when
// fields_ is replaced.
void Dataset::buildFields(const std::vector<std::string>& columns, const std::vector<FieldType>& types,
                          const std::vector<int>& sizes) {
  for (const auto& f : fields_) {
    if (!f->defined_ || f->isCalculated()) continue;
    if (std::none_of(columns.begin(), columns.end(), [&](const std::string& c) { return upperName(c) == f->key_; }))
      throw DbError("Field '" + f->name() + "' not found");
  }
  std::vector<std::unique_ptr<Field>> built;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string wanted = upperName(columns[i]);
    auto same = std::find_if(fields_.begin(), fields_.end(), [&](const std::unique_ptr<Field>& f) {
      // The null check skips entries already moved into built; a repeated column name therefore
      // finds nothing the second time and gets a field of its own.
      return f && !f->isCalculated() && f->key_ == wanted;
    });
    if (same != fields_.end()) {
      if (!(*same)->defined_) {
        (*same)->type_ = types[i];
        (*same)->size_ = sizes[i];
      }
      built.push_back(std::move(*same));
    } else {
      built.push_back(std::make_unique<Field>(*this, columns[i], types[i], sizes[i], FieldKind::Data));
    }
  }
  // Example: columns A, B and calculated C give fields A(0), B(1), C(2); data slots come first and
  // calculated slots last.
  for (auto& f : fields_)
    if (f && f->isCalculated()) built.push_back(std::move(f));
  fields_ = std::move(built);
  reindexFields();
}

// --- open and close ------------------------------------------------------------

std::vector<Dataset::Record> Dataset::fetch(bool rebuildFields) {
  // A dataset made by the default constructor can only be opened with openEmpty().
  if (connection_ == nullptr) throw DbError(describe() + " has no database connection");
  Query query(*connection_);
  query.sql = sql;
  for (const auto& [paramName, value] : params_) query.setParam(paramName, value);
  query.open();

  const auto columnCount = static_cast<std::size_t>(query.fieldCount());
  std::vector<std::vector<Value>> raw;
  // Every row is read before types are worked out, because an expression column takes its type
  // from its first non-null value.
  for (; !query.eof(); query.next()) raw.push_back(query.row());

  std::vector<std::string> columns;
  for (std::size_t c = 0; c < columnCount; ++c) columns.push_back(query.fieldName(static_cast<int>(c)));
  // Only open() rebuilds fields; refresh() passes false, and the columns must then match the
  // existing fields exactly.
  if (rebuildFields) {
    std::vector<FieldType> types;
    std::vector<int> sizes;
    for (std::size_t c = 0; c < columnCount; ++c) {
      const std::string declared = query.fieldDeclaredType(static_cast<int>(c));
      std::optional<FieldType> type = fieldTypeOfDeclared(declared);
      if (!type) {
        // An expression: the first value that is not null tells.
        auto row = std::find_if(raw.begin(), raw.end(), [c](const auto& r) { return !r[c].isNull(); });
        // A column that is null in every row, or a query with no rows, gives Text.
        type = row == raw.end() ? FieldType::Text : fieldTypeOfValue((*row)[c].type());
      }
      types.push_back(*type);
      sizes.push_back(fieldSizeOfDeclared(declared));
    }
    buildFields(columns, types, sizes);
  } else {
    // Column c must be field c, a data field with the same name, and the field after the last
    // column must be calculated. Example: fields A, B, C(calc) pass with columns A, B; with column
    // A alone, fields_[1] is B, not calculated, so this throws.
    bool same = true;
    for (std::size_t c = 0; c < columnCount && same; ++c)
      same = c < fields_.size() && !fields_[c]->isCalculated() && fields_[c]->key_ == upperName(columns[c]);
    if (!same || (columnCount < fields_.size() && !fields_[columnCount]->isCalculated()))
      throw DbError("The columns of " + describe() + " changed: close and open it again");
  }

  // Each values vector spans all fields, so calculated slots exist and start null; only column
  // slots are filled, each converted to its field's type.
  std::vector<Record> records(raw.size());
  for (std::size_t r = 0; r < raw.size(); ++r) {
    records[r].values.resize(fields_.size());
    for (std::size_t c = 0; c < columnCount; ++c) records[r].values[c] = fields_[c]->converted(raw[r][c]);
  }
  return records;
}

void Dataset::adopt(std::vector<Record> records) {
  rows_ = std::move(records);
  deleted_.clear();
  for (auto& record : rows_) record.original = record.values;  // also when a calculation below throws
  calculateAll();
  // The second copy also takes in the calculated values, so original matches values in every slot.
  for (auto& record : rows_) record.original = record.values;
}

// Opening an open dataset does nothing and does not read again. On failure the rows are cleared
// and the state stays Inactive, because finishOpen() is never reached.
void Dataset::open() {
  if (isActive()) return;
  if (beforeOpen) beforeOpen(*this);
  try {
    adopt(fetch(true));
  } catch (...) {
    rows_.clear();
    throw;
  }
  finishOpen();
}

// Drops the fields a query open created but no one defined, and requires at least one data field;
// no connection is needed.
void Dataset::openEmpty() {
  if (isActive()) return;
  std::erase_if(fields_, [](const std::unique_ptr<Field>& f) { return !f->defined_; });
  reindexFields();
  if (std::all_of(fields_.begin(), fields_.end(), [](const auto& f) { return f->isCalculated(); }))
    throw DbError(describe() + " has no fields to open");
  if (beforeOpen) beforeOpen(*this);
  adopt({});
  finishOpen();
}

// bof starts true; eof starts true only when there are no rows.
void Dataset::finishOpen() {
  state_ = DatasetState::Browse;
  current_ = 0;
  bof_ = true;
  eof_ = rows_.empty();
  notify(DatasetEvent::Opened);
  if (afterOpen) afterOpen(*this);
  if (afterScroll) afterScroll(*this);
}

// Pending cached changes and deleted records are discarded, and an unposted edit is ended; the
// fields themselves stay.
void Dataset::close() {
  if (!isActive()) return;
  if (beforeClose) beforeClose(*this);
  rows_.clear();
  deleted_.clear();
  endEdit();
  state_ = DatasetState::Inactive;
  current_ = 0;
  bof_ = eof_ = true;
  notify(DatasetEvent::Closed);
  if (afterClose) afterClose(*this);
}

// Saves the current record's keyFields values before reading again. The old index is clamped to
// the new count, and a key match overrides it. Example: current 5, three rows come back and no key
// matches, so position becomes 2.
void Dataset::refresh() {
  checkActive();
  if (state_ != DatasetState::Browse || updatesPending())
    throw DbError(describe() + " has changes not yet applied: it cannot be refreshed");
  std::vector<Value> key;
  if (!rows_.empty())
    for (const auto& keyName : keyFields) key.push_back(rows_[current_].values[fieldByName(keyName).index()]);
  adopt(fetch(false));
  std::size_t position = std::min(current_, rows_.empty() ? 0 : rows_.size() - 1);
  if (!key.empty()) {
    auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Record& r) { return sameKey(r, key); });
    if (found != rows_.end()) position = static_cast<std::size_t>(found - rows_.begin());
  }
  current_ = position;
  bof_ = eof_ = rows_.empty();
  notify(DatasetEvent::DataChanged);
}

// key holds values in keyFields order; fieldByName throws for a key name that is not a field.
bool Dataset::sameKey(const Record& record, const std::vector<Value>& key) const {
  for (std::size_t k = 0; k < keyFields.size(); ++k)
    if (record.values[fieldByName(keyFields[k]).index()] != key[k]) return false;
  return true;
}

// --- field values -----------------------------------------------------------

const Value& Dataset::currentValue(const Field& field) const {
  // While onCalcFields runs, reads go to the record being calculated, not the current one. When
  // inactive and not calculating, or when the index is past the end (as on an empty dataset), the
  // shared null is returned.
  const std::size_t record = calculating_.value_or(current_);
  if ((!isActive() && !calculating_) || record >= rows_.size()) return nullValue();
  return rows_[record].values[field.index()];
}

const Value& Dataset::currentOldValue(const Field& field) const {
  const std::size_t record = calculating_.value_or(current_);
  // An inserted record has an empty original, so every old value reads as null.
  if ((!isActive() && !calculating_) || record >= rows_.size() || rows_[record].original.empty()) return nullValue();
  return rows_[record].original[field.index()];
}

bool Dataset::fieldModified(const Field& field) const {
  // modifiedFields_ is sized only during edit or insert; the index check covers fields outside it.
  return (state_ == DatasetState::Edit || state_ == DatasetState::Insert) && field.index() < modifiedFields_.size() &&
         modifiedFields_[field.index()];
}

const Value& Dataset::valueAt(std::size_t record, const Field& field) const {
  // at() throws std::out_of_range for a bad record or field index.
  return rows_.at(record).values.at(field.index());
}

UpdateStatus Dataset::updateStatusAt(std::size_t record) const { return rows_.at(record).status; }

// While calculating, only calculated fields may be set, with no state check. Otherwise the dataset
// must be in Edit or Insert, and read-only fields are refused unless ignoreReadOnly is set, as
// appendRecord() does.
void Dataset::assign(Field& field, const Value& value, bool ignoreReadOnly) {
  const bool fromCalc = calculating_.has_value();
  if (fromCalc) {
    if (!field.isCalculated()) field.refuse("only calculated fields can be set while calculating");
  } else {
    checkActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
      throw DbError(describe() + " is not in edit or insert mode");
    if (field.readOnly && !ignoreReadOnly) field.refuse("the field cannot be modified");
  }
  Value converted = field.converted(value);
  const std::size_t record = calculating_.value_or(current_);
  // An unchanged value returns here: no validation, no marking as modified and no events.
  if (rows_[record].values[field.index()] == converted) return;
  // If onValidate throws, nothing is stored, because the store happens only after it returns.
  if (field.onValidate) field.onValidate(field, converted);
  rows_[record].values[field.index()] = std::move(converted);
  if (!fromCalc) {
    modifiedFields_[field.index()] = true;
    recordModified_ = true;
  }
  if (field.onChange) field.onChange(field);
  // Recomputes the current record's calculated fields after a data change; a calculated field
  // written by the user triggers no recalculation.
  if (!field.isCalculated()) calculate(current_);
  // Calculated values of the record on screen change with it; those of records read at open do not.
  if (!fromCalc || (record == current_ && (state_ == DatasetState::Edit || state_ == DatasetState::Insert)))
    notify(DatasetEvent::FieldChanged, &field);
}

void Dataset::calculate(std::size_t record) {
  // Returns at once when there is no handler, during a nested call, or for an index past the end.
  // calculating_ is reset on both paths, so a throwing handler does not leave reads pointed at its
  // record.
  if (!onCalcFields || calculating_ || record >= rows_.size()) return;
  if (std::none_of(fields_.begin(), fields_.end(), [](const auto& f) { return f->isCalculated(); })) return;
  calculating_ = record;
  try {
    onCalcFields(*this);
  } catch (...) {
    calculating_.reset();
    throw;
  }
  calculating_.reset();
}

void Dataset::calculateAll() {
  for (std::size_t r = 0; r < rows_.size(); ++r) calculate(r);
}

// --- navigation --------------------------------------------------------------

void Dataset::checkActive() const {
  if (!isActive()) throw DbError(describe() + " is not open");
}

// A modified edit is posted, and the post can throw on a required field, leaving the edit in
// place. An untouched edit is cancelled, which drops an untouched insert.
void Dataset::checkBrowseMode() {
  if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
  if (recordModified_) post();
  else cancel();
}

// On the same index, only the flags change, and no scroll events are sent.
void Dataset::scrollTo(std::size_t index, bool atBof, bool atEof) {
  if (index != current_) {
    if (beforeScroll) beforeScroll(*this);
    current_ = index;
    bof_ = atBof;
    eof_ = atEof;
    notify(DatasetEvent::Scrolled);
    if (afterScroll) afterScroll(*this);
    return;
  }
  bof_ = atBof;
  eof_ = atEof;
}

void Dataset::first() {
  checkActive();
  checkBrowseMode();
  if (rows_.empty()) bof_ = eof_ = true;
  else scrollTo(0, true, false);
}

void Dataset::last() {
  checkActive();
  checkBrowseMode();
  if (rows_.empty()) bof_ = eof_ = true;
  else scrollTo(rows_.size() - 1, false, true);
}

// At the last record, eof is set with no scroll events, and bof keeps its value.
void Dataset::next() {
  checkActive();
  checkBrowseMode();
  if (rows_.empty()) bof_ = eof_ = true;
  else if (current_ + 1 < rows_.size()) scrollTo(current_ + 1, false, false);
  else eof_ = true;
}

void Dataset::prior() {
  checkActive();
  checkBrowseMode();
  if (rows_.empty()) bof_ = eof_ = true;
  else if (current_ > 0) scrollTo(current_ - 1, false, false);
  else bof_ = true;
}

void Dataset::moveTo(std::size_t index) {
  checkActive();
  checkBrowseMode();
  if (index >= rows_.size()) throw DbError(describe() + ": record " + std::to_string(index) + " does not exist");
  // moveTo clears both flags, even at index 0 or at the last record.
  scrollTo(index, false, false);
}

bool Dataset::locate(std::string_view fieldName, const Value& value) {
  checkActive();
  // The field is looked up and the value converted before checkBrowseMode(), so a bad name or
  // value throws without posting the pending edit.
  const Field& field = fieldByName(fieldName);
  const Value wanted = field.converted(value);
  checkBrowseMode();
  auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Record& r) { return r.values[field.index()] == wanted; });
  if (found == rows_.end()) return false;
  scrollTo(static_cast<std::size_t>(found - rows_.begin()), false, false);
  return true;
}

// --- editing -------------------------------------------------------------------

void Dataset::setState(DatasetState state) {
  // StateChanged is sent only on a real change.
  if (state == state_) return;
  state_ = state;
  notify(DatasetEvent::StateChanged);
}

void Dataset::beginEdit() {
  // The snapshot that cancel() and remove() restore, calculated values included.
  beforeEdit_ = rows_[current_].values;
  modifiedFields_.assign(fields_.size(), false);
  recordModified_ = false;
}

void Dataset::endEdit() {
  beforeEdit_.clear();
  modifiedFields_.clear();
  recordModified_ = false;
}

void Dataset::insert() { startInsert(false); }
void Dataset::append() { startInsert(true); }

void Dataset::startInsert(bool atEnd) {
  checkActive();
  checkBrowseMode();
  if (beforeInsert) beforeInsert(*this);
  if (beforeScroll) beforeScroll(*this);
  // insert() takes the current index and pushes the old record down; append(), or an empty
  // dataset, uses the end. Example: three rows with current 1 give position 1 for insert() and 3
  // for append().
  const std::size_t position = atEnd || rows_.empty() ? rows_.size() : current_;
  insertedFrom_ = current_;
  Record record;
  record.values.resize(fields_.size());
  record.status = UpdateStatus::Inserted;
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(position), std::move(record));
  current_ = position;
  beginEdit();
  // state_ is set directly so that StateChanged is sent below, after DataChanged, and not before
  // onNewRecord runs.
  state_ = DatasetState::Insert;
  try {
    if (onNewRecord) onNewRecord(*this);
    calculate(current_);
    recordModified_ = false;  // defaults alone do not make the record worth keeping
    bof_ = eof_ = false;
    notify(DatasetEvent::DataChanged);
    notify(DatasetEvent::StateChanged);
    // After-insert is where the screens fill a new record's defaults: a record
    // whose defaults could not be filled must not stay behind to be posted.
    if (afterInsert) afterInsert(*this);
  } catch (...) {
    dropNewRecord();
    throw;
  }
  if (afterScroll) afterScroll(*this);
}

// Example: inserting from current 1 puts the new record at 1; dropping it returns current to 1,
// which is again the old record. The min() covers the case where the dataset is empty afterwards.
void Dataset::dropNewRecord() {
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(current_));
  current_ = std::min(insertedFrom_, rows_.empty() ? 0 : rows_.size() - 1);
  bof_ = eof_ = rows_.empty();
  endEdit();
  state_ = DatasetState::Browse;
  notify(DatasetEvent::DataChanged);
  notify(DatasetEvent::StateChanged);
}

void Dataset::edit() {
  checkActive();
  // An edit already under way is left alone; an empty dataset goes into Insert, not Edit.
  if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return;
  if (rows_.empty()) {
    insert();
    return;
  }
  if (beforeEdit) beforeEdit(*this);
  beginEdit();
  setState(DatasetState::Edit);
  if (afterEdit) afterEdit(*this);
}

void Dataset::post() {
  checkActive();
  if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
  notify(DatasetEvent::UpdateRecord);
  if (beforePost) beforePost(*this);
  // A missing required value throws with the state still Edit or Insert, so the user can correct
  // it.
  for (const auto& f : fields_)
    if (f->required && !f->isCalculated() && rows_[current_].values[f->index()].isNull())
      throw DbError("Field '" + f->label() + "' must have a value");
  Record& record = rows_[current_];
  // Inserted records keep Inserted, since they have no original. Others are compared on data
  // fields only, so an edit put back to the fetched values returns the record to Unmodified.
  if (record.status != UpdateStatus::Inserted) {
    bool changed = false;
    for (const auto& f : fields_)
      if (!f->isCalculated() && record.values[f->index()] != record.original[f->index()]) changed = true;
    record.status = changed ? UpdateStatus::Modified : UpdateStatus::Unmodified;
  }
  endEdit();
  setState(DatasetState::Browse);
  if (afterPost) afterPost(*this);
}

void Dataset::cancel() {
  checkActive();
  if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
  if (beforeCancel) beforeCancel(*this);
  if (state_ == DatasetState::Insert) {
    dropNewRecord();
  } else {
    // Restores the pre-edit snapshot, undoing calculated values too.
    rows_[current_].values = beforeEdit_;
    endEdit();
    setState(DatasetState::Browse);
  }
  if (afterCancel) afterCancel(*this);
}

void Dataset::remove() {
  checkActive();
  if (state_ == DatasetState::Insert) {
    cancel();
    return;
  }
  if (rows_.empty()) throw DbError(describe() + " is empty: there is no record to delete");
  if (beforeDelete) beforeDelete(*this);
  if (beforeScroll) beforeScroll(*this);
  const bool wasEditing = state_ == DatasetState::Edit;
  // Deleting during an edit keeps the pre-edit values in the deleted record.
  if (wasEditing) rows_[current_].values = beforeEdit_;  // unposted input goes with the record
  endEdit();
  state_ = DatasetState::Browse;
  Record record = std::move(rows_[current_]);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(current_));
  // A record inserted and not yet applied was never stored, so it is simply dropped; any other is
  // kept with the index it had, for the deletion statement and cancelUpdates().
  if (record.status != UpdateStatus::Inserted) {
    record.status = UpdateStatus::Deleted;
    deleted_.push_back({std::move(record), current_});
  }
  // The current index stays put, now on the following record, or falls back to the last one.
  if (current_ >= rows_.size()) current_ = rows_.empty() ? 0 : rows_.size() - 1;
  bof_ = eof_ = rows_.empty();
  notify(DatasetEvent::DataChanged);
  if (wasEditing) notify(DatasetEvent::StateChanged);
  if (afterDelete) afterDelete(*this);
  if (afterScroll) afterScroll(*this);
}

void Dataset::appendRecord(const std::vector<Value>& values) {
  checkActive();
  std::vector<Field*> dataFields;
  // Values fill data fields in order, skipping calculated ones; missing values stay null. Example:
  // fields A, C(calc), B with values {1, 2} give A=1, B=2.
  for (const auto& f : fields_)
    if (!f->isCalculated()) dataFields.push_back(f.get());
  if (values.size() > dataFields.size())
    throw DbError(describe() + ": " + std::to_string(values.size()) + " values for " +
                  std::to_string(dataFields.size()) + " fields");
  append();
  try {
    for (std::size_t i = 0; i < values.size(); ++i) assign(*dataFields[i], values[i], true);
    post();
  } catch (...) {
    // In Insert state this drops the new record; after a successful post it does nothing.
    cancel();
    throw;
  }
}

// --- change notification ---------------------------------------------------------

ObserverHandle Dataset::addObserver(DatasetObserver observer) {
  const std::uint64_t id = observers_->add(std::move(observer));
  // The handle holds the shared observer list, so it can unregister later. The removal only
  // happens if the list still exists.
  return ObserverHandle(observers_, id);
}

void Dataset::enableControls() {
  // Extra calls while enabled are ignored. Only the outermost call sends the single held-back
  // DataChanged.
  if (disabledCount_ == 0) return;
  if (--disabledCount_ == 0 && heldBack_) {
    heldBack_ = false;
    notify(DatasetEvent::DataChanged);
  }
}

void Dataset::notify(DatasetEvent event, const Field* field) {
  if (disabledCount_ > 0) {
    // UpdateRecord alone does not count as held back; every other event held back while disabled
    // leads to one DataChanged later.
    heldBack_ = heldBack_ || event != DatasetEvent::UpdateRecord;
    return;
  }
  observers_->notify(event, field);
}

}  // namespace apuracao::db
