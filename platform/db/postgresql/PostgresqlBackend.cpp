#include "platform/db/postgresql/PostgresqlBackend.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/postgresql/PostgresqlValues.h"

namespace apuracao::db {
namespace {

struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Rows a cursor hands over per round trip: few enough to keep memory flat on
// the largest books, many enough that the trips do not dominate.
constexpr int kFetchSize = 2000;

std::string errorText(const PGresult* result, PGconn* connection) {
  const char* primary = result != nullptr ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  std::string text = primary != nullptr ? primary : PQerrorMessage(connection);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.pop_back();
  return text;
}

Result checked(PGresult* raw, PGconn* connection) {
  Result result(raw);
  const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  throw DbError(errorText(result.get(), connection));
}

std::int64_t changedRows(const PGresult* result) {
  const char* count = PQcmdTuples(const_cast<PGresult*>(result));
  return count == nullptr || *count == '\0' ? 0 : std::atoll(count);
}

// Whether a statement returns rows a cursor can hand over bit by bit.
bool readsRows(std::string_view sql) {
  std::size_t i = 0;
  while (i < sql.size() && (std::isspace(static_cast<unsigned char>(sql[i])) != 0 || sql[i] == '(')) ++i;
  std::string word;
  while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])) != 0)
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
  return word == "SELECT" || word == "VALUES";
}

class PostgresqlBackend;

class PostgresqlStatement final : public Statement {
 public:
  PostgresqlStatement(PostgresqlBackend& backend, std::string_view sql);
  ~PostgresqlStatement() override { finish(); }
  PostgresqlStatement(const PostgresqlStatement&) = delete;
  PostgresqlStatement& operator=(const PostgresqlStatement&) = delete;

  const std::vector<std::string>& parameterNames() const override { return parameters_; }
  std::string_view text() const override { return text_; }
  bool start(std::span<const Value> values) override;
  bool next() override;
  void finish() noexcept override;
  int columnCount() const override { return result_ ? PQnfields(result_.get()) : 0; }
  std::string columnName(int index) const override;
  std::string columnDeclaredType(int index) const override;
  Value column(int index) const override;
  bool columnIsNull(int index) const override { return PQgetisnull(result_.get(), row_, index) != 0; }
  std::string_view columnText(int index) const override {
    return {PQgetvalue(result_.get(), row_, index), static_cast<std::size_t>(PQgetlength(result_.get(), row_, index))};
  }
  std::int64_t changes() const override { return changes_; }

 private:
  void fetch();

  PostgresqlBackend& backend_;
  std::vector<std::string> parameters_;  // before text_, which fills it
  std::string text_;
  Result result_;
  int row_ = 0;
  int rows_ = 0;
  std::string cursor_;  // set while the rows come through a cursor
  bool more_ = false;   // the cursor may hold rows not fetched yet
  std::int64_t changes_ = 0;
};

class PostgresqlBackend final : public Backend {
 public:
  PostgresqlBackend(PGconn* connection, bool owned) : connection_(connection), owned_(owned) {}
  ~PostgresqlBackend() override { close(); }
  PostgresqlBackend(const PostgresqlBackend&) = delete;
  PostgresqlBackend& operator=(const PostgresqlBackend&) = delete;

  const Dialect& dialect() const override { return postgresqlDialect(); }

  void execute(std::string_view script) override {
    const std::string text(script);
    Result result = checked(PQexec(live(), text.c_str()), connection_);
    changes_ = changedRows(result.get());
  }

  bool inTransaction() const override {
    if (connection_ == nullptr) return false;
    const auto status = PQtransactionStatus(connection_);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
  }

  std::unique_ptr<Statement> prepare(std::string_view sql) override {
    live();
    return std::make_unique<PostgresqlStatement>(*this, sql);
  }
  std::int64_t changes() const override { return changes_; }
  void close() noexcept override {
    if (connection_ != nullptr && owned_) PQfinish(connection_);
    connection_ = nullptr;
  }
  [[nodiscard]] pg_conn* postgresqlHandle() const override { return connection_; }

  [[nodiscard]] PGconn* handle() const noexcept { return connection_; }
  PGconn* live() const {
    if (connection_ == nullptr) throw DbError("database is not connected");
    return connection_;
  }
  // Unique on the server connection even when several backends borrow it.
  std::string nextCursorName() {
    return "apuracao_c" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "_" + std::to_string(++cursors_);
  }
  void setChanges(std::int64_t changes) { changes_ = changes; }

 private:
  PGconn* connection_;
  bool owned_;
  std::int64_t changes_ = 0;
  std::uint64_t cursors_ = 0;
};

PostgresqlStatement::PostgresqlStatement(PostgresqlBackend& backend, std::string_view sql)
    : backend_(backend), text_(postgresqlDialect().statementText(sql, parameters_)) {}

bool PostgresqlStatement::start(std::span<const Value> values) {
  finish();
  std::vector<postgresql::Parameter> parameters;
  parameters.reserve(values.size());
  for (const Value& value : values) parameters.push_back(postgresql::parameterOf(value));
  std::vector<postgresql::Oid> types;
  std::vector<const char*> texts;
  for (const auto& p : parameters) {
    types.push_back(p.type);
    texts.push_back(p.null ? nullptr : p.text.c_str());
  }
  PGconn* connection = backend_.live();
  const bool throughCursor = backend_.inTransaction() && readsRows(text_);
  if (throughCursor) cursor_ = backend_.nextCursorName();
  const std::string sql = throughCursor ? "DECLARE " + cursor_ + " NO SCROLL CURSOR FOR " + text_ : text_;
  try {
    Result result = checked(PQexecParams(connection, sql.c_str(), static_cast<int>(texts.size()), types.data(),
                                         texts.data(), nullptr, nullptr, 0),
                            connection);
    if (throughCursor) {
      changes_ = 0;
      fetch();
    } else {
      changes_ = changedRows(result.get());
      result_ = std::move(result);
      rows_ = PQntuples(result_.get());
      row_ = 0;
    }
  } catch (...) {
    cursor_.clear();
    throw;
  }
  backend_.setChanges(changes_);
  return row_ < rows_;
}

void PostgresqlStatement::fetch() {
  const std::string sql = "FETCH FORWARD " + std::to_string(kFetchSize) + " FROM " + cursor_;
  result_ = checked(PQexec(backend_.live(), sql.c_str()), backend_.live());
  rows_ = PQntuples(result_.get());
  row_ = 0;
  more_ = rows_ == kFetchSize;
}

bool PostgresqlStatement::next() {
  if (row_ < rows_) ++row_;
  if (row_ < rows_) return true;
  if (!cursor_.empty() && more_) fetch();
  return row_ < rows_;
}

void PostgresqlStatement::finish() noexcept {
  if (!cursor_.empty()) {
    // A cursor ends with its transaction; closing it matters only while that goes on.
    PGconn* connection = backend_.handle();
    if (connection != nullptr && PQtransactionStatus(connection) == PQTRANS_INTRANS)
      PQclear(PQexec(connection, ("CLOSE " + cursor_).c_str()));
    cursor_.clear();
  }
  result_.reset();
  rows_ = row_ = 0;
  more_ = false;
}

std::string PostgresqlStatement::columnName(int index) const {
  std::string name = PQfname(result_.get(), index);
  // Unquoted names come back folded to lower case; the embedded engine keeps them as written,
  // and names are written upper-case here.
  bool folded = true;
  for (char c : name) folded = folded && std::isupper(static_cast<unsigned char>(c)) == 0;
  if (folded)
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::string PostgresqlStatement::columnDeclaredType(int index) const {
  // As the embedded engine: a type only for a column read straight from a table.
  if (PQftable(result_.get(), index) == 0) return {};
  return postgresql::declaredType(PQftype(result_.get(), index), PQfmod(result_.get(), index));
}

Value PostgresqlStatement::column(int index) const {
  if (PQgetisnull(result_.get(), row_, index) != 0) return {};
  Value value = postgresql::valueOf(PQftype(result_.get(), index), PQgetvalue(result_.get(), row_, index),
                                    PQgetlength(result_.get(), row_, index));
  // A whole number computed by an expression (a sum, a function) reads as an integer, as the
  // embedded engine hands it; only a column of a table keeps its declared decimal type.
  if (const auto* number = value.get<Decimal>(); number != nullptr && PQftable(result_.get(), index) == 0)
    if (const auto whole = number->normalized(); whole.scale() == 0) return whole.toInt64();
  return value;
}

void ignoreNotice(void*, const char*) {}

constexpr std::string_view kSessionSettings = "SET client_encoding = 'UTF8'; SET DateStyle = 'ISO, YMD'";

}  // namespace

std::string withoutPassword(const std::string& target) {
  std::string text = target;
  // postgresql://user:secret@host/...
  for (const std::string_view scheme : {"postgresql://", "postgres://"}) {
    if (!text.starts_with(scheme)) continue;
    const auto userEnd = text.find_first_of(":/@", scheme.size());
    if (userEnd == std::string::npos || text[userEnd] != ':') break;
    const auto at = text.find('@', userEnd);
    if (at != std::string::npos) text.replace(userEnd + 1, at - userEnd - 1, "***");
    break;
  }
  // password=secret as a libpq key or a URI parameter; a quoted value may hold blanks.
  constexpr std::string_view kKey = "password";
  for (std::size_t from = 0; (from = text.find(kKey, from)) != std::string::npos; from += kKey.size()) {
    if (from > 0 && std::isspace(static_cast<unsigned char>(text[from - 1])) == 0 && text[from - 1] != '&' &&
        text[from - 1] != '?')
      continue;
    std::size_t i = from + kKey.size();
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
    if (i >= text.size() || text[i] != '=') continue;
    ++i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
    std::size_t end = i;
    if (end < text.size() && text[end] == '\'') {
      ++end;
      while (end < text.size() && text[end] != '\'') end += text[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, text.size());
    } else {
      while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end])) == 0 && text[end] != '&') ++end;
    }
    text.replace(from, end - from, "password=***");
  }
  return text;
}

std::unique_ptr<Backend> connectPostgresql(const std::string& target) {
  PGconn* raw = PQconnectdb(target.c_str());
  auto backend = std::make_unique<PostgresqlBackend>(raw, true);  // owns it even on failure, to finish it
  if (raw == nullptr || PQstatus(raw) != CONNECTION_OK) {
    std::string reason = raw != nullptr ? PQerrorMessage(raw) : "out of memory";
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back())) != 0) reason.pop_back();
    throw DbError("cannot connect to database \"" + withoutPassword(target) + "\": " + reason);
  }
  PQsetNoticeProcessor(raw, ignoreNotice, nullptr);
  backend->execute(std::string(kSessionSettings) + "; SET client_min_messages = warning");
  return backend;
}

std::unique_ptr<Backend> connectLikePostgresql(pg_conn* handle) {
  if (handle == nullptr) throw DbError("database is not connected");
  PQconninfoOption* options = PQconninfo(handle);
  if (options == nullptr) throw DbError("the connection's parameters cannot be read");
  std::string target;
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (option->val == nullptr || *option->val == '\0') continue;
    target += std::string(option->keyword) + "='";
    for (const char* c = option->val; *c != '\0'; ++c) {
      if (*c == '\'' || *c == '\\') target += '\\';
      target += *c;
    }
    target += "' ";
  }
  PQconninfoFree(options);
  return connectPostgresql(target);
}

std::unique_ptr<Backend> attachPostgresql(pg_conn* handle) {
  if (handle == nullptr || PQstatus(handle) != CONNECTION_OK)
    throw DbError("the PostgreSQL connection handed over is not connected");
  auto backend = std::make_unique<PostgresqlBackend>(handle, false);
  // Values are read as text: the session must speak the encoding and date style they are parsed in.
  backend->execute(kSessionSettings);
  return backend;
}

}  // namespace apuracao::db
