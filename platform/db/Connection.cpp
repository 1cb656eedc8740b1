#include "platform/db/Connection.h"

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/db/DbError.h"
#include "platform/db/ExactSum.h"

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

}  // namespace

std::string upperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

Connection::Connection(sqlite3* handle, bool owns) : handle_(handle), owns_(owns) {}

Connection::~Connection() { close(); }

Connection::Connection(Connection&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      owns_(std::exchange(other.owns_, false)),
      registeredExactSum_(std::exchange(other.registeredExactSum_, false)),
      savepoints_(other.savepoints_),
      procedures_(std::move(other.procedures_)),
      statementHook_(std::move(other.statementHook_)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, nullptr);
    owns_ = std::exchange(other.owns_, false);
    registeredExactSum_ = std::exchange(other.registeredExactSum_, false);
    savepoints_ = other.savepoints_;
    procedures_ = std::move(other.procedures_);
    statementHook_ = std::move(other.statementHook_);
  }
  return *this;
}

Connection Connection::open(const std::string& path) {
  sqlite3* handle = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection c(handle, true);  // owns the handle even when opening failed, so it is closed
  if (rc != SQLITE_OK) throw DbError("cannot open database \"" + path + "\": " + sqlite3_errstr(rc), rc);
  c.configure();
  if (path != ":memory:") c.execute("PRAGMA journal_mode=WAL");
  return c;
}

Connection Connection::openExisting(const std::string& path) {
  checkDatabaseFile(path);
  return open(path);
}

Connection Connection::openReadOnly(const std::string& path) {
  const DatabaseFileHeader header = checkDatabaseFile(path);
  // A reader of a WAL file creates the -wal and -shm files when they are missing and,
  // being read-only, cannot remove them when it closes. Without a -wal file nobody has
  // the database open in WAL mode and its whole content is in the main file: it is
  // read as immutable, which creates nothing.
  std::error_code ignored;
  const bool quiet = header.wal && !std::filesystem::exists(path + "-wal", ignored);
  const std::string uri = fileUri(path) + (quiet ? "?mode=ro&immutable=1" : "?mode=ro");
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open_v2(uri.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Connection c(handle, true);
  if (rc != SQLITE_OK) throw DbError("cannot open database \"" + path + "\": " + sqlite3_errstr(rc), rc);
  c.configure();
  return c;
}

Connection Connection::openMemory() { return open(":memory:"); }

Connection Connection::attach(sqlite3* handle) {
  if (handle == nullptr) throw DbError("no database handle to attach to");
  Connection c(handle, false);
  c.configure();
  return c;
}

void Connection::configure() {
  sqlite3_extended_result_codes(handle_, 1);
  check(sqlite3_busy_timeout(handle_, 10000));
  execute("PRAGMA foreign_keys=ON");
  registeredExactSum_ = registerExactSum(handle_);
}

void Connection::close() {
  if (handle_ != nullptr && owns_) sqlite3_close_v2(handle_);
  else if (handle_ != nullptr && registeredExactSum_) unregisterExactSum(handle_);
  handle_ = nullptr;
  registeredExactSum_ = false;
  owns_ = false;
  procedures_.clear();
  statementHook_ = nullptr;
}

void Connection::check(int code) const {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  std::string message = handle_ != nullptr ? sqlite3_errmsg(handle_) : sqlite3_errstr(code);
  throw DbError(message, code);
}

void Connection::execute(std::string_view script) {
  if (handle_ == nullptr) throw DbError("database is not connected");
  beforeStatement(script);
  std::string text(script);
  char* error = nullptr;
  int rc = sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error != nullptr ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw DbError(message, rc);
  }
}

void Connection::begin(bool write) { execute(write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED"); }

std::string Connection::openSavepoint() {
  std::string name = "apuracao_sp" + std::to_string(++savepoints_);
  execute("SAVEPOINT " + name);
  return name;
}

void Connection::releaseSavepoint(const std::string& name) { execute("RELEASE " + name); }

void Connection::rollbackToSavepoint(const std::string& name) { execute("ROLLBACK TO " + name + "; RELEASE " + name); }

void Connection::commit() { execute("COMMIT"); }

void Connection::rollback() {
  if (inTransaction()) execute("ROLLBACK");
}

std::string Connection::databaseFile() const {
  if (handle_ == nullptr) return {};
  const char* file = sqlite3_db_filename(handle_, "main");
  return file == nullptr ? std::string() : std::string(file);
}

bool Connection::inTransaction() const { return handle_ != nullptr && sqlite3_get_autocommit(handle_) == 0; }

void Connection::registerProcedure(std::string qualifiedName, Procedure procedure) {
  procedures_[upperName(qualifiedName)] = std::move(procedure);
}

const Connection::Procedure* Connection::findProcedure(std::string_view name) const {
  std::string key = upperName(name);
  std::string_view rest = key;
  while (true) {
    if (auto it = procedures_.find(rest); it != procedures_.end()) return &it->second;
    auto dot = rest.find('.');
    if (dot == std::string_view::npos) return nullptr;
    rest.remove_prefix(dot + 1);
  }
}

bool Connection::hasProcedure(std::string_view name) const { return findProcedure(name) != nullptr; }

Value Connection::call(std::string_view name, std::vector<Value> arguments) {
  if (handle_ == nullptr) throw DbError("database is not connected");
  const Procedure* procedure = findProcedure(name);
  if (procedure == nullptr) throw DbError("procedure " + std::string(name) + " does not exist");
  return (*procedure)(*this, arguments);
}

std::int64_t Connection::changes() const { return sqlite3_changes64(handle_); }
std::int64_t Connection::lastInsertRowId() const { return sqlite3_last_insert_rowid(handle_); }

}  // namespace apuracao::db
