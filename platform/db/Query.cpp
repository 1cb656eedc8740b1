#include "platform/db/Query.h"

#include <sqlite3.h>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace apuracao::db {

Query::Query(Connection& connection) : connection_(connection) {}

Query::Query(Connection& connection, std::string_view sqlText) : connection_(connection) {
  sql.add(std::string(sqlText));
}

Query::~Query() { finalize(); }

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
  if (statement_ != nullptr) sqlite3_finalize(statement_);
  statement_ = nullptr;
  open_ = false;
  eof_ = true;
}

void Query::prepare() {
  if (!connection_.isOpen()) throw DbError("database is not connected");
  if (statement_ != nullptr && preparedRevision_ == sql.revision()) {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    return;
  }
  finalize();
  const std::string text = sql.text();
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(connection_.handle(), text.c_str(), static_cast<int>(text.size()), &statement_, &tail);
  if (rc != SQLITE_OK) {
    finalize();
    connection_.check(rc);
  }
  if (statement_ == nullptr) throw DbError("empty statement");
  preparedRevision_ = sql.revision();
  columnKinds_.clear();
  for (int i = 0; i < sqlite3_column_count(statement_); ++i) columnKinds_.push_back(columnKind(statement_, i));
}

std::vector<std::string> Query::paramNames() {
  prepare();
  std::vector<std::string> names;
  const int count = sqlite3_bind_parameter_count(statement_);
  for (int i = 1; i <= count; ++i) {
    const char* raw = sqlite3_bind_parameter_name(statement_, i);
    if (raw != nullptr) names.emplace_back(raw + 1);
  }
  return names;
}

void Query::bindAll() {
  const int count = sqlite3_bind_parameter_count(statement_);
  for (int i = 1; i <= count; ++i) {
    const char* raw = sqlite3_bind_parameter_name(statement_, i);
    if (raw == nullptr) throw DbError("statement uses an unnamed parameter");
    const Value* value = param(raw + 1);
    if (value == nullptr) throw DbError(std::string("no value for parameter ") + raw);
    connection_.check(bindValue(statement_, i, *value));
  }
}

void Query::step() {
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) {
    eof_ = false;
    return;
  }
  eof_ = true;
  if (rc != SQLITE_DONE) {
    std::string message = sqlite3_errmsg(connection_.handle());
    sqlite3_reset(statement_);
    open_ = false;
    throw DbError(message, rc);
  }
}

std::int64_t Query::execute() {
  close();
  prepare();
  bindAll();
  connection_.beforeStatement(sqlite3_sql(statement_));
  open_ = true;
  try {
    do step();
    while (!eof_);
  } catch (...) {
    open_ = false;
    throw;
  }
  open_ = false;
  sqlite3_reset(statement_);
  return connection_.changes();
}

void Query::open() {
  close();
  prepare();
  bindAll();
  connection_.beforeStatement(sqlite3_sql(statement_));
  open_ = true;
  step();
}

void Query::next() {
  if (!open_) throw DbError("query is not open");
  if (!eof_) step();
}

void Query::close() {
  if (statement_ != nullptr && open_) sqlite3_reset(statement_);
  open_ = false;
  eof_ = true;
}

int Query::fieldCount() const { return statement_ == nullptr ? 0 : sqlite3_column_count(statement_); }

std::string Query::fieldName(int index) const { return sqlite3_column_name(statement_, index); }

std::string Query::fieldDeclaredType(int index) const {
  const char* declared = sqlite3_column_decltype(statement_, index);
  return declared == nullptr ? std::string() : upperName(declared);
}

std::optional<int> Query::fieldIndex(std::string_view name) const {
  const std::string wanted = upperName(name);
  for (int i = 0; i < fieldCount(); ++i)
    if (upperName(sqlite3_column_name(statement_, i)) == wanted) return i;
  return std::nullopt;
}

Value Query::field(int index) const {
  if (!open_ || eof_) throw DbError("no current row");
  if (index < 0 || index >= fieldCount()) throw DbError("column index out of range");
  return columnValue(statement_, index, columnKinds_[static_cast<std::size_t>(index)]);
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

Value Query::scalar() {
  open();
  Value result = eof_ ? Value() : field(0);
  close();
  return result;
}

}  // namespace apuracao::db
