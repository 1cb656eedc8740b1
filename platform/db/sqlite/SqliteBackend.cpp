#include "platform/db/sqlite/SqliteBackend.h"

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/ExactSum.h"
#include "platform/db/SqliteValues.h"

namespace apuracao::db {
namespace {

struct DatabaseFileHeader {
  bool wal = false;  // the file says it is in WAL mode
};

// Refuses, by looking only, what cannot be a database file; SQLite would take an
// empty file for a new database and write to it.
DatabaseFileHeader checkDatabaseFile(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found)
    throw DbError("database file \"" + path + "\" does not exist");
  if (error) throw DbError("cannot open database \"" + path + "\": " + error.message());
  if (std::filesystem::is_directory(status))
    throw DbError("\"" + path + "\" is a directory, not a database file");
  if (!std::filesystem::is_regular_file(status)) throw DbError("\"" + path + "\" is not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DbError("cannot read database file \"" + path + "\"");
  std::array<char, 100> header{};
  in.read(header.data(), header.size());
  if (in.gcount() == 0) throw DbError("\"" + path + "\" is empty, not a database file");
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  if (in.gcount() < static_cast<std::streamsize>(header.size()) ||
      std::string_view(header.data(), kMagic.size()) != kMagic)
    throw DbError("\"" + path + "\" is not a database file");
  // Bytes 18 and 19: the file format versions to write and read, 2 for WAL.
  return DatabaseFileHeader{.wal = header[18] == 2 && header[19] == 2};
}

// A "file:" URI for a path (empty authority), so that query parameters can follow it.
std::string fileUri(const std::string& path) {
  std::string uri = "file://";
  for (char c : std::filesystem::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr char kHex[] = "0123456789abcdef";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      uri += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  return uri;
}

class SqliteStatement final : public Statement {
 public:
  SqliteStatement(sqlite3* handle, std::string_view sql) : handle_(handle) {
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(handle, sql.data(), static_cast<int>(sql.size()), &statement_, &tail);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(statement_);
      statement_ = nullptr;
      checkSqlite(handle, rc);
    }
    if (statement_ == nullptr) throw DbError("empty statement");
    const int count = sqlite3_bind_parameter_count(statement_);
    for (int i = 1; i <= count; ++i) {
      const char* raw = sqlite3_bind_parameter_name(statement_, i);
      if (raw == nullptr) {
        sqlite3_finalize(statement_);
        throw DbError("statement uses an unnamed parameter");
      }
      parameters_.push_back(upperName(raw + 1));
    }
    for (int i = 0; i < sqlite3_column_count(statement_); ++i) kinds_.push_back(columnKind(statement_, i));
  }
  ~SqliteStatement() override { sqlite3_finalize(statement_); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  const std::vector<std::string>& parameterNames() const override { return parameters_; }
  std::string_view text() const override { return sqlite3_sql(statement_); }

  bool start(std::span<const Value> values) override {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    for (std::size_t i = 0; i < values.size(); ++i)
      checkSqlite(handle_, bindValue(statement_, static_cast<int>(i + 1), values[i]));
    return step();
  }
  bool next() override { return step(); }
  void finish() noexcept override { sqlite3_reset(statement_); }

  int columnCount() const override { return sqlite3_column_count(statement_); }
  std::string columnName(int index) const override { return sqlite3_column_name(statement_, index); }
  std::string columnDeclaredType(int index) const override {
    const char* declared = sqlite3_column_decltype(statement_, index);
    return declared == nullptr ? std::string() : upperName(declared);
  }
  Value column(int index) const override {
    return columnValue(statement_, index, kinds_[static_cast<std::size_t>(index)]);
  }
  bool columnIsNull(int index) const override { return sqlite3_column_type(statement_, index) == SQLITE_NULL; }
  std::string_view columnText(int index) const override {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, index))};
  }
  std::int64_t columnInteger(int index) const override {
    switch (sqlite3_column_type(statement_, index)) {
      case SQLITE_INTEGER: return sqlite3_column_int64(statement_, index);
      case SQLITE_NULL: return 0;
      default: return column(index).asInt();
    }
  }
  Decimal columnDecimal(int index) const override {
    switch (sqlite3_column_type(statement_, index)) {
      case SQLITE_INTEGER: return Decimal(sqlite3_column_int64(statement_, index));
      case SQLITE_FLOAT: return Decimal::fromDouble(sqlite3_column_double(statement_, index));
      case SQLITE_NULL: return {};
      default: return column(index).asDecimal();
    }
  }
  std::int64_t changes() const override { return sqlite3_changes64(handle_); }

 private:
  bool step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    std::string message = sqlite3_errmsg(handle_);
    sqlite3_reset(statement_);
    throw DbError(message, rc);
  }

  sqlite3* handle_;
  sqlite3_stmt* statement_ = nullptr;
  std::vector<std::string> parameters_;
  std::vector<ColumnKind> kinds_;  // read once: asking for the declared type on every row costs
};

class SqliteBackend final : public Backend {
 public:
  SqliteBackend(sqlite3* handle, bool owns) : handle_(handle), owns_(owns) {}
  ~SqliteBackend() override { close(); }
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  void configure() {
    sqlite3_extended_result_codes(handle_, 1);
    checkSqlite(handle_, sqlite3_busy_timeout(handle_, 10000));
    execute("PRAGMA foreign_keys=ON");
    registeredExactSum_ = registerExactSum(handle_);
  }

  const Dialect& dialect() const override { return sqliteDialect(); }

  void execute(std::string_view script) override {
    if (handle_ == nullptr) throw DbError("database is not connected");
    const std::string text(script);
    char* error = nullptr;
    const int rc = sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
      std::string message = error != nullptr ? error : sqlite3_errstr(rc);
      sqlite3_free(error);
      throw DbError(message, rc);
    }
  }

  bool inTransaction() const override { return handle_ != nullptr && sqlite3_get_autocommit(handle_) == 0; }
  std::unique_ptr<Statement> prepare(std::string_view sql) override {
    return std::make_unique<SqliteStatement>(handle_, sql);
  }
  std::int64_t changes() const override { return sqlite3_changes64(handle_); }
  std::string databaseFile() const override {
    const char* file = handle_ == nullptr ? nullptr : sqlite3_db_filename(handle_, "main");
    return file == nullptr ? std::string() : std::string(file);
  }
  sqlite3* sqliteHandle() const override { return handle_; }

  void close() noexcept override {
    if (handle_ != nullptr && owns_) sqlite3_close_v2(handle_);
    else if (handle_ != nullptr && registeredExactSum_) unregisterExactSum(handle_);
    handle_ = nullptr;
    registeredExactSum_ = false;
    owns_ = false;
  }

 private:
  sqlite3* handle_;
  bool owns_;
  bool registeredExactSum_ = false;  // on a borrowed handle: ours to remove when letting go
};

std::unique_ptr<Backend> openUri(const std::string& name, const std::string& uri, int flags) {
  sqlite3* handle = nullptr;
  // A Connection is used by one thread at a time (DESIGN.md), so the handle
  // needs no mutex of its own; the engine would take one on every call, the
  // reading of each column included.
  const int rc = sqlite3_open_v2(uri.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  auto backend = std::make_unique<SqliteBackend>(handle, true);  // owns the handle even on failure, to close it
  if (rc != SQLITE_OK) throw DbError("cannot open database \"" + name + "\": " + sqlite3_errstr(rc), rc);
  backend->configure();
  return backend;
}

}  // namespace

void checkSqlite(sqlite3* handle, int code) {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  throw DbError(handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(code), code);
}

std::unique_ptr<Backend> openSqlite(const std::string& path) {
  auto backend = openUri(path, path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (path != ":memory:") backend->execute("PRAGMA journal_mode=WAL");
  return backend;
}

std::unique_ptr<Backend> openExistingSqlite(const std::string& path) {
  checkDatabaseFile(path);
  return openSqlite(path);
}

std::unique_ptr<Backend> openSqliteReadOnly(const std::string& path) {
  const DatabaseFileHeader header = checkDatabaseFile(path);
  // A reader of a WAL file creates the -wal and -shm files when they are missing and,
  // being read-only, cannot remove them when it closes. Without a -wal file nobody has
  // the database open in WAL mode and its whole content is in the main file: it is
  // read as immutable, which creates nothing.
  std::error_code ignored;
  const bool quiet = header.wal && !std::filesystem::exists(path + "-wal", ignored);
  return openUri(path, fileUri(path) + (quiet ? "?mode=ro&immutable=1" : "?mode=ro"),
                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

std::unique_ptr<Backend> attachSqlite(sqlite3* handle) {
  if (handle == nullptr) throw DbError("no database handle to attach to");
  auto backend = std::make_unique<SqliteBackend>(handle, false);
  backend->configure();
  return backend;
}

}  // namespace apuracao::db
