/*
 * Runs the text held in the public sql lines on one connection, either as a forward cursor or to
 * completion. prepare() builds a statement only when the text's revision has changed; otherwise it
 * finishes and keeps the one it has. Parameters are keyed by name without its colon through
 * upperName, and run() draws them in the order the statement names them. open_ and eof_ hold the
 * cursor state, and a failure while starting or stepping clears that state before the error is
 * rethrown.
 */
#include "platform/db/Query.h"

#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace apuracao::db {

Query::Query(Connection& connection) : connection_(connection) {}

Query::Query(Connection& connection, std::string_view sqlText) : connection_(connection) {
  sql.add(std::string(sqlText));
}

Query::~Query() { finalize(); }

// One leading colon is stripped and the key goes through upperName, the same way param() looks it
// up, so ":empresa" and "empresa" share one entry; a second call overwrites it.
void Query::setParam(std::string_view name, Value value) {
  if (!name.empty() && name.front() == ':') name.remove_prefix(1);
  params_[upperName(name)] = std::move(value);
}

const Value* Query::param(std::string_view name) const {
  if (!name.empty() && name.front() == ':') name.remove_prefix(1);
  auto it = params_.find(upperName(name));
  return it == params_.end() ? nullptr : &it->second;
}

void Query::finalize() {
  statement_.reset();
  open_ = false;
  eof_ = true;
}

void Query::prepare() {
  if (!connection_.isOpen()) throw DbError("database is not connected");
  // preparedRevision_ starts at the largest size_t, so it matches no revision until something is
  // prepared; while the text is unchanged, the existing statement is only finished and kept.
  if (statement_ != nullptr && preparedRevision_ == sql.revision()) {
    statement_->finish();
    return;
  }
  finalize();
  // If preparing throws, statement_ is already null after finalize(), so the next call prepares
  // again.
  statement_ = connection_.prepare(sql.text());
  preparedRevision_ = sql.revision();
}

std::vector<std::string> Query::paramNames() {
  prepare();
  return statement_->parameterNames();
}

// Binds every parameter by name and runs the statement up to its first row.
void Query::run() {
  std::vector<Value> values;
  for (const std::string& name : statement_->parameterNames()) {
    const Value* value = param(name);
    // Every name is checked before anything starts, so a missing value throws without the
    // statement being run.
    if (value == nullptr) throw DbError("no value for parameter :" + name);
    values.push_back(*value);
  }
  connection_.beforeStatement(statement_->text());
  open_ = true;
  try {
    eof_ = !statement_->start(values);
  } catch (...) {
    open_ = false;
    eof_ = true;
    throw;
  }
}

std::int64_t Query::execute() {
  // close() comes first so that a cursor left open by open() is finished before the statement may
  // be reused.
  close();
  prepare();
  run();
  try {
    while (!eof_) eof_ = !statement_->next();
  } catch (...) {
    open_ = false;
    statement_->finish();
    throw;
  }
  open_ = false;
  const std::int64_t changed = statement_->changes();
  statement_->finish();
  return changed;
}

void Query::open() {
  close();
  prepare();
  run();
}

void Query::next() {
  if (!open_) throw DbError("query is not open");
  if (eof_) return;
  try {
    eof_ = !statement_->next();
  } catch (...) {
    eof_ = true;
    open_ = false;
    throw;
  }
}

// Finishes only a statement whose cursor is open; the prepared statement itself is kept for the
// next run, and only finalize() drops it.
void Query::close() {
  if (statement_ != nullptr && open_) statement_->finish();
  open_ = false;
  eof_ = true;
}

int Query::fieldCount() const { return statement_ == nullptr ? 0 : statement_->columnCount(); }

std::string Query::fieldName(int index) const { return statement_->columnName(index); }

std::string Query::fieldDeclaredType(int index) const { return statement_->columnDeclaredType(index); }

// With duplicate column names the first index wins; with no prepared statement the count is 0, so
// nothing is found.
std::optional<int> Query::fieldIndex(std::string_view name) const {
  const std::string wanted = upperName(name);
  for (int i = 0; i < fieldCount(); ++i)
    if (upperName(statement_->columnName(i)) == wanted) return i;
  return std::nullopt;
}

void Query::checkColumn(int index) const {
  if (!open_ || eof_) throw DbError("no current row");
  if (index < 0 || index >= fieldCount()) throw DbError("column index out of range");
}

Value Query::field(int index) const {
  checkColumn(index);
  return statement_->column(index);
}

bool Query::isNull(int index) const {
  checkColumn(index);
  return statement_->columnIsNull(index);
}

std::string_view Query::text(int index) const {
  checkColumn(index);
  return statement_->columnText(index);
}

std::int64_t Query::integer(int index) const {
  checkColumn(index);
  return statement_->columnInteger(index);
}

Decimal Query::decimal(int index) const {
  checkColumn(index);
  return statement_->columnDecimal(index);
}

Value Query::field(std::string_view name) const {
  auto index = fieldIndex(name);
  if (!index) throw DbError("field " + std::string(name) + " not found");
  return field(*index);
}

std::vector<Value> Query::row() const {
  std::vector<Value> values;
  for (int i = 0; i < fieldCount(); ++i) values.push_back(field(i));
  return values;
}

// Opening again restarts any cursor already open on this query; a SELECT that yields no rows
// returns a null Value.
Value Query::scalar() {
  open();
  Value result = eof_ ? Value() : field(0);
  close();
  return result;
}

}  // namespace apuracao::db
