// Cached updates of a dataset: what is pending, sending it, and forgetting it.
#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace apuracao::db {

// Tracks cached changes to the dataset's rows and either sends them to the database or drops them.
// Each row carries an update status and its original values, and removed rows wait in deleted_
// with the position they were removed from. applyUpdates posts any open edit, then runs the
// delete, modify and insert statements inside one Transaction, binding parameters through
// runUpdate. It leaves statuses and deleted_ as they are: commitUpdates clears them and takes
// current values as the new originals. cancelUpdates instead puts removed rows back, drops
// inserted ones and restores changed ones from their originals.
UpdateStatus Dataset::updateStatus() const {
  if (!isActive() || rows_.empty()) return UpdateStatus::Unmodified;
  return rows_[current_].status;
}

bool Dataset::updatesPending() const {
  return !deleted_.empty() ||
         std::any_of(rows_.begin(), rows_.end(), [](const Record& r) { return r.status != UpdateStatus::Unmodified; });
}

// Each parameter is bound by name, trying in turn: a field, which gives the record's current
// value; OLD_ plus a field name, with the prefix tested on the upper-cased name, which gives the
// original value (for example OLD_ID reads field ID), or an empty Value when the record has no
// originals; and finally a dataset parameter of that name.
void Dataset::runUpdate(Query& statement, const std::string& kind, const Record& record) {
  for (const std::string& paramName : statement.paramNames()) {
    const std::string upper = upperName(paramName);
    if (const Field* f = findField(paramName)) {
      statement.setParam(paramName, record.values[f->index()]);
    } else if (const Field* old = upper.starts_with("OLD_") ? findField(upper.substr(4)) : nullptr) {
      statement.setParam(paramName, record.original.empty() ? Value() : record.original[old->index()]);
    } else if (const Value* value = param(paramName)) {
      statement.setParam(paramName, *value);
    }  // else the statement reports the parameter without a value
  }
  const std::int64_t changed = statement.execute();
  // A throw here leaves applyUpdates before its commit(). A count of 0 adds a hint that another
  // user changed the row.
  if (requireOneRowPerUpdate && changed != 1)
    throw DbError("Update failed: the " + kind + " statement of " + describe() + " changed " + std::to_string(changed) +
                  " rows instead of one" + (changed == 0 ? " (the record was changed or deleted by another user)" : ""));
}

void Dataset::applyUpdates() {
  checkActive();
  // Posting first means the record being edited is seen by the checks and statements below.
  if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) post();
  const bool deletes = !deleted_.empty();
  const bool modifies =
      std::any_of(rows_.begin(), rows_.end(), [](const Record& r) { return r.status == UpdateStatus::Modified; });
  const bool inserts =
      std::any_of(rows_.begin(), rows_.end(), [](const Record& r) { return r.status == UpdateStatus::Inserted; });
  // Returning before the statement and connection checks lets a dataset with nothing pending call
  // this without any update SQL.
  if (!deletes && !modifies && !inserts) return;
  const auto missing = [this](const char* kind) {
    return DbError(describe() + " has no " + kind + " statement: its changes cannot be saved");
  };
  // Each kind of statement is demanded only when a change of that kind is pending, and all checks
  // throw before any statement runs.
  if (deletes && deleteSql.count() == 0) throw missing("delete");
  if (modifies && modifySql.count() == 0) throw missing("modify");
  if (inserts && insertSql.count() == 0) throw missing("insert");
  if (connection_ == nullptr) throw DbError(describe() + " has no database connection");

  // Inside the caller's transaction the guard is a savepoint, so a failure undoes
  // only this apply; with no transaction open it makes the apply all or nothing.
  Connection& connection = *connection_;
  Transaction transaction(connection);
  // One prepared statement of each kind serves every record.
  Query remover(connection), modifier(connection), inserter(connection);
  remover.sql = deleteSql;
  modifier.sql = modifySql;
  inserter.sql = insertSql;
  // Deletes run first, then modifications, then inserts, each in row order.
  for (const auto& deleted : deleted_) runUpdate(remover, "delete", deleted.record);
  for (const auto& record : rows_)
    if (record.status == UpdateStatus::Modified) runUpdate(modifier, "modify", record);
  for (const auto& record : rows_)
    if (record.status == UpdateStatus::Inserted) runUpdate(inserter, "insert", record);
  transaction.commit();
}

void Dataset::commitUpdates() {
  checkActive();
  deleted_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Record& record = rows_[i];
    if (record.status == UpdateStatus::Unmodified) continue;
    const bool inWork = i == current_ && (state_ == DatasetState::Edit || state_ == DatasetState::Insert);
    // The row stays Inserted, so a later post and apply still send it.
    if (inWork && state_ == DatasetState::Insert) continue;  // not posted yet: nothing was sent
    // For the row being edited, values still holds unposted input, so beforeEdit_ becomes the
    // original instead.
    record.original = inWork ? beforeEdit_ : record.values;
    record.status = UpdateStatus::Unmodified;
  }
}

// Writes a value as if the database already held it: current values, originals and beforeEdit_ all
// get it, so the status does not change and a later cancel keeps the value.
void Dataset::acceptStoredValue(Field& field, const Value& value) {
  checkActive();
  if (rows_.empty()) throw DbError(describe() + " has no record");
  const Value converted = field.converted(value);
  Record& record = rows_[current_];
  record.values[field.index()] = converted;
  if (!record.original.empty()) record.original[field.index()] = converted;
  if (!beforeEdit_.empty()) beforeEdit_[field.index()] = converted;
  calculate(current_);
  notify(DatasetEvent::FieldChanged, &field);
}

void Dataset::cancelUpdates() {
  checkActive();
  cancel();
  // Reinserting in reverse order undoes the deletions in reverse. With rows A,B,C, deleting B and
  // then C stores positions 1 and 1; inserting C at 1 and then B at 1 gives A,B,C again.
  for (auto it = deleted_.rbegin(); it != deleted_.rend(); ++it) {
    const std::size_t position = std::min(it->position, rows_.size());
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(position), std::move(it->record));
  }
  deleted_.clear();
  // This runs after the reinsertion, so a row that was inserted and then deleted is dropped too.
  std::erase_if(rows_, [](const Record& r) { return r.status == UpdateStatus::Inserted; });
  for (auto& record : rows_) {
    if (record.status == UpdateStatus::Unmodified) continue;
    record.values = record.original;
    record.status = UpdateStatus::Unmodified;
  }
  // Removals may leave current_ past the end, so it is clamped; an empty dataset gets 0 with both
  // bof_ and eof_ set.
  if (current_ >= rows_.size()) current_ = rows_.empty() ? 0 : rows_.size() - 1;
  bof_ = eof_ = rows_.empty();
  notify(DatasetEvent::DataChanged);
}

}  // namespace apuracao::db
