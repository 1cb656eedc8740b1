// The client-side copy of a query's rows: fields, a current record, edit
// states, events, and cached updates sent in one step through the dataset's
// insert, modify and delete statements.
//
// State table:
//   Inactive --open()/openEmpty()--> Browse --close()--> Inactive
//   Browse   --edit()-->   Edit    --post()/cancel()--> Browse
//   Browse   --insert()/append()--> Insert --post()--> Browse (record kept, status Inserted)
//                                          --cancel()--> Browse (record dropped)
//   Edit/Insert --navigation, insert(), append(), locate()--> posts first (cancels an
//                untouched insert), as the move would otherwise lose the user's input
//
// Cached updates: post() and remove() change only the copy in memory; every
// record knows its UpdateStatus. applyUpdates() sends the pending records
// (deletions, then modifications, then insertions, each in record order) inside
// the caller's transaction and changes nothing in memory; commitUpdates() then
// marks everything clean. A failed applyUpdates() undoes its own statements
// (through a savepoint), raises the engine's DbError and leaves every record,
// value and status as it was, so the caller rolls back and edit() puts the user
// back on their values. close() discards pending changes; cancelUpdates()
// discards them on purpose.
//
// Statement parameters: ":NAME" takes the record's current value of field NAME,
// ":OLD_NAME" its old value (as fetched or as after the last commitUpdates();
// null for an inserted record), any other
// name the dataset parameter of that name. Each statement must change exactly one
// row (unless requireOneRowPerUpdate is off): a modify or delete that finds no row
// means someone else changed or removed it, and the save must not report success.
//
// Events: a before-event that throws (Abort included) stops the operation and the
// dataset stays as it was; after-events run once the operation is done, and an
// exception from one leaves the new state in place, except afterInsert: a new
// record whose defaults failed (onNewRecord or afterInsert threw) is dropped.
//
// Change notification (for data-bound controls): addObserver() returns a handle
// that unregisters on destruction; see DatasetEvent for what is sent and when.
// disableControls()/enableControls() nest; while disabled nothing is sent, and
// the last enableControls() sends one DataChanged when anything was held back.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/DatasetObservers.h"
#include "platform/db/Field.h"
#include "platform/db/SqlLines.h"
#include "platform/db/Value.h"

namespace apuracao::db {

class Connection;
class Query;

enum class DatasetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

class Dataset {
 public:
  using Handler = std::function<void(Dataset& dataset)>;

  explicit Dataset(Connection& connection);
  Dataset();  // in-memory only: defineField(), openEmpty(), no statements
  ~Dataset();
  Dataset(const Dataset&) = delete;
  Dataset& operator=(const Dataset&) = delete;

  [[nodiscard]] Connection* connection() const { return connection_; }

  std::string name;  // component name, for messages ("MainTable")
  SqlLines sql;
  SqlLines insertSql;
  SqlLines modifySql;
  SqlLines deleteSql;
  // Fields that identify a record; refresh() returns to the record with the same values.
  std::vector<std::string> keyFields;
  bool requireOneRowPerUpdate = true;

  // Parameters of `sql` (and of the update statements), by name without regard to case.
  void setParam(std::string_view name, Value value);
  [[nodiscard]] const Value* param(std::string_view name) const;
  void clearParams() { params_.clear(); }

  // Field definitions, only while inactive. A defined data field takes the query
  // column of its name with the type given here (converting what the column
  // holds); opening fails when the query lacks it. Defined fields, and fields
  // found again by name when reopening, stay the same objects with their
  // settings; a field whose column is gone is destroyed at open.
  Field& defineField(std::string name, FieldType type, int size = 0);
  Field& defineCalculatedField(std::string name, FieldType type, int size = 0);

  // --- open and close --------------------------------------------------------
  // Runs `sql` and reads every row into memory.
  void open();
  // Opens with the defined fields and no rows, without a query.
  void openEmpty();
  void close();
  // Closes when open, then opens: the statement runs again with the parameters as they are now.
  void reopen() {
    close();
    open();
  }
  // Reads the rows again with the current parameters and returns to the record
  // with the same keyFields values (or the same position); no open/close events.
  // Refused while editing or with changes not yet applied.
  void refresh();
  [[nodiscard]] bool isActive() const { return state_ != DatasetState::Inactive; }
  [[nodiscard]] DatasetState state() const { return state_; }

  // --- fields ----------------------------------------------------------------
  [[nodiscard]] std::size_t fieldCount() const { return fields_.size(); }
  [[nodiscard]] Field& field(std::size_t index) const { return *fields_.at(index); }
  [[nodiscard]] Field* findField(std::string_view name) const;
  // Throws DbError "Field 'X' not found".
  [[nodiscard]] Field& fieldByName(std::string_view name) const;

  // --- navigation ------------------------------------------------------------
  [[nodiscard]] std::size_t recordCount() const { return rows_.size(); }
  [[nodiscard]] bool isEmpty() const { return rows_.empty(); }
  // Index of the current record, from 0 (0 as well when empty); what moveTo takes.
  [[nodiscard]] std::size_t recNo() const { return current_; }
  [[nodiscard]] bool bof() const { return bof_; }
  [[nodiscard]] bool eof() const { return eof_; }
  void first();
  void last();
  void next();   // at the last record sets eof and stays
  void prior();  // at the first record sets bof and stays
  void moveTo(std::size_t index);
  // Moves to the first record whose field equals the value (converted to the field's
  // type; text compares exactly). False, and no move, when there is none.
  bool locate(std::string_view fieldName, const Value& value);

  // Any record's value, for grids; the current record's in edit shows the user's input.
  [[nodiscard]] const Value& valueAt(std::size_t record, const Field& field) const;
  [[nodiscard]] UpdateStatus updateStatusAt(std::size_t record) const;

  // --- editing ---------------------------------------------------------------
  void insert();  // a new record before the current one
  void append();  // a new record after the last one
  void edit();    // on an empty dataset, inserts
  void post();
  void cancel();
  void remove();  // deletes the current record; in insert state it cancels
  // A new record with these values in field order (read-only fields included), posted.
  void appendRecord(const std::vector<Value>& values);
  // Some field got a different value in the current edit or insert.
  [[nodiscard]] bool recordModified() const { return recordModified_; }

  // --- cached updates --------------------------------------------------------
  [[nodiscard]] UpdateStatus updateStatus() const;  // of the current record
  [[nodiscard]] bool updatesPending() const;
  // Posts a pending edit, then sends every pending record. Never commits or rolls
  // back the caller's transaction; called outside one, it is all or nothing by itself.
  void applyUpdates();
  // After a successful apply (and commit): old values := current values, deleted records forgotten.
  void commitUpdates();
  // Discards every local change: fetched values back, inserted records dropped,
  // deleted ones restored.
  void cancelUpdates();
  // The stored row of the current record now holds `value` in this field,
  // written by a statement of the caller's own outside the cached updates: the
  // field's stored, pre-edit and current values all become it, so a later
  // modify still finds the row and a cancel keeps the value. Sends FieldChanged.
  void acceptStoredValue(Field& field, const Value& value);

  // --- change notification ---------------------------------------------------
  [[nodiscard]] ObserverHandle addObserver(DatasetObserver observer);
  void disableControls() { ++disabledCount_; }
  void enableControls();
  [[nodiscard]] bool controlsDisabled() const { return disabledCount_ > 0; }

  // --- events ----------------------------------------------------------------
  Handler beforeOpen, afterOpen, beforeClose, afterClose;
  Handler beforeScroll, afterScroll;
  Handler beforeInsert, afterInsert, beforeEdit, afterEdit;
  Handler beforePost, afterPost, beforeCancel, afterCancel;
  Handler beforeDelete, afterDelete;
  Handler onNewRecord;   // defaults of a new record (not counted as the user's input); a throw drops the record
  Handler onCalcFields;  // fills the calculated fields of the record being read

 private:
  friend class Field;

  struct Record {
    std::vector<Value> values;
    std::vector<Value> original;  // empty for an inserted record
    UpdateStatus status = UpdateStatus::Unmodified;
  };
  struct DeletedRecord {
    Record record;
    std::size_t position;
  };

  // Field access to the record in work (the one being calculated, else the current one).
  [[nodiscard]] const Value& currentValue(const Field& field) const;
  [[nodiscard]] const Value& currentOldValue(const Field& field) const;
  [[nodiscard]] bool fieldModified(const Field& field) const;
  void assign(Field& field, const Value& value, bool ignoreReadOnly = false);

  [[nodiscard]] std::string describe() const;
  Field& define(std::string name, FieldType type, int size, FieldKind kind);
  void reindexFields();
  void buildFields(const std::vector<std::string>& columns, const std::vector<FieldType>& types,
                   const std::vector<int>& sizes);
  std::vector<Record> fetch(bool rebuildFields);
  void adopt(std::vector<Record> records);
  void finishOpen();

  void checkActive() const;
  void checkBrowseMode();
  void calculate(std::size_t record);
  void calculateAll();
  void scrollTo(std::size_t index, bool atBof, bool atEof);
  void startInsert(bool atEnd);
  void dropNewRecord();
  void beginEdit();
  void endEdit();
  void setState(DatasetState state);
  void notify(DatasetEvent event, const Field* field = nullptr);
  void runUpdate(Query& statement, const std::string& kind, const Record& record);
  [[nodiscard]] bool sameKey(const Record& record, const std::vector<Value>& key) const;

  Connection* connection_ = nullptr;
  std::map<std::string, Value, std::less<>> params_;
  std::vector<std::unique_ptr<Field>> fields_;
  std::vector<Record> rows_;
  std::vector<DeletedRecord> deleted_;
  DatasetState state_ = DatasetState::Inactive;
  std::size_t current_ = 0;
  bool bof_ = true;
  bool eof_ = true;

  std::size_t insertedFrom_ = 0;      // current record before insert(), where cancel() returns
  std::vector<Value> beforeEdit_;     // values of the current record when edit() began
  std::vector<bool> modifiedFields_;  // per field, during edit or insert
  bool recordModified_ = false;
  std::optional<std::size_t> calculating_;

  std::shared_ptr<DatasetObserverList> observers_ = std::make_shared<DatasetObserverList>();
  int disabledCount_ = 0;
  bool heldBack_ = false;
};

}  // namespace apuracao::db
