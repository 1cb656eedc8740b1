/*
 * Puts the session's work behind a Backend picked by the factory functions: a SQLite file, memory,
 * a borrowed handle or a PostgreSQL server, with a flag saying whether the handle is owned. Most
 * methods forward to that backend through backend(), which throws DbError once the connection is
 * closed. Procedures live in a map keyed by upper-cased name; lookup drops leading qualifiers one
 * at a time. close() lets go of the backend, forgets procedures and the statement hook, and runs
 * the close hook once.
 */
#include "platform/db/Connection.h"

#include <utility>

#include "platform/db/Backend.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/postgresql/PostgresqlBackend.h"
#include "platform/db/sqlite/SqliteBackend.h"

namespace apuracao::db {

// Upper-cases ASCII letters only; any other byte, including each byte of a multi-byte UTF-8
// letter, is kept as is.
std::string upperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

Connection::Connection() = default;
Connection::Connection(std::unique_ptr<Backend> backend, bool owns) : backend_(std::move(backend)), owns_(owns) {}

Connection::~Connection() { close(); }

// The moved-from connection ends with no backend and owns_ false. savepoints_ is copied, so the
// new owner goes on numbering where the old left off.
Connection::Connection(Connection&& other) noexcept
    : backend_(std::move(other.backend_)),
      owns_(std::exchange(other.owns_, false)),
      savepoints_(other.savepoints_),
      procedures_(std::move(other.procedures_)),
      statementHook_(std::move(other.statementHook_)),
      closeHook_(std::move(other.closeHook_)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    // Closing first lets go of this connection's own backend and runs its close hook before taking
    // over the other's.
    close();
    backend_ = std::move(other.backend_);
    owns_ = std::exchange(other.owns_, false);
    savepoints_ = other.savepoints_;
    procedures_ = std::move(other.procedures_);
    statementHook_ = std::move(other.statementHook_);
    closeHook_ = std::move(other.closeHook_);
  }
  return *this;
}

Connection Connection::connect(const std::string& target) {
  // Anything that is not a PostgreSQL target must be an existing file, so a mistyped path fails
  // instead of creating an empty database.
  return isPostgresqlTarget(target) ? connectPostgresql(target) : openExisting(target);
}
Connection Connection::connectPostgresql(const std::string& target) {
  return Connection(db::connectPostgresql(target), true);
}
Connection Connection::open(const std::string& path) { return Connection(openSqlite(path), true); }
Connection Connection::openExisting(const std::string& path) { return Connection(openExistingSqlite(path), true); }
Connection Connection::openReadOnly(const std::string& path) { return Connection(openSqliteReadOnly(path), true); }
Connection Connection::openMemory() { return open(":memory:"); }
Connection Connection::openReader() const {
  if (isPostgresql()) return Connection(connectLikePostgresql(backend().postgresqlHandle()), true);
  const std::string file = databaseFile();
  // A memory database exists only inside this connection, so no second connection could see it.
  if (file.empty()) throw DbError("a database in memory has no second connection");
  return openReadOnly(file);
}
Connection Connection::attach(NativeHandle handle) {
  // A borrowed handle is wrapped with owns false, so close() only releases it.
  if (auto* const* sqlite = std::get_if<sqlite3*>(&handle)) return Connection(attachSqlite(*sqlite), false);
  return Connection(attachPostgresql(std::get<pg_conn*>(handle)), false);
}

Backend& Connection::backend() const {
  if (backend_ == nullptr) throw DbError("database is not connected");
  return *backend_;
}

// Unlike nativeHandle(), this gives null on a closed connection instead of throwing.
sqlite3* Connection::handle() const { return backend_ == nullptr ? nullptr : backend_->sqliteHandle(); }
NativeHandle Connection::nativeHandle() const {
  if (backend().dialect().engine() == Engine::Postgresql) return backend().postgresqlHandle();
  return backend().sqliteHandle();
}
const Dialect& Connection::dialect() const { return backend().dialect(); }
bool Connection::isPostgresql() const { return isOpen() && dialect().engine() == Engine::Postgresql; }

void Connection::close() {
  if (backend_ != nullptr) backend_->close();
  backend_.reset();
  owns_ = false;
  procedures_.clear();
  statementHook_ = nullptr;
  // The hook is cleared before it runs, so a later close (the destructor after an explicit close)
  // does not run it again. It runs after the backend is already gone.
  if (auto hook = std::exchange(closeHook_, nullptr)) hook();
}

void Connection::check(int code) const { checkSqlite(handle(), code); }

void Connection::execute(std::string_view script) {
  Backend& engine = backend();
  // backend() comes first so a closed connection throws DbError before the hook is told of a
  // statement.
  beforeStatement(script);
  engine.execute(script);
}

std::unique_ptr<Statement> Connection::prepare(std::string_view sql) { return backend().prepare(sql); }

void Connection::begin(bool write) { execute(write ? dialect().beginWrite() : dialect().beginRead()); }

std::string Connection::openSavepoint() {
  // Pre-increment: the first name is apuracao_sp1. The counter never goes down, so no name repeats
  // during the connection's life.
  std::string name = "apuracao_sp" + std::to_string(++savepoints_);
  execute("SAVEPOINT " + name);
  return name;
}

void Connection::releaseSavepoint(const std::string& name) { execute("RELEASE SAVEPOINT " + name); }

void Connection::rollbackToSavepoint(const std::string& name) {
  // ROLLBACK TO leaves the savepoint on the stack; the release after it removes the savepoint.
  execute("ROLLBACK TO SAVEPOINT " + name + "; RELEASE SAVEPOINT " + name);
}

void Connection::commit() { execute("COMMIT"); }

void Connection::rollback() {
  // Skipped when no transaction is open, so a rollback after the engine has already ended one does
  // not fail.
  if (inTransaction()) execute("ROLLBACK");
}

std::string Connection::databaseFile() const { return backend_ == nullptr ? std::string() : backend_->databaseFile(); }

bool Connection::inTransaction() const { return backend_ != nullptr && backend_->inTransaction(); }

void Connection::registerProcedure(std::string qualifiedName, Procedure procedure) {
  // Registering a name again, in any case, replaces the earlier procedure.
  procedures_[upperName(qualifiedName)] = std::move(procedure);
}

const Connection::Procedure* Connection::findProcedure(std::string_view name) const {
  std::string key = upperName(name);
  std::string_view rest = key;
  // For "KORVA.PKG_KORVA.SET_EMPRESA" it tries the whole name, then "PKG_KORVA.SET_EMPRESA", then
  // "SET_EMPRESA". The first hit, the most qualified registered form, wins.
  while (true) {
    if (auto it = procedures_.find(rest); it != procedures_.end()) return &it->second;
    auto dot = rest.find('.');
    if (dot == std::string_view::npos) return nullptr;
    rest.remove_prefix(dot + 1);
  }
}

bool Connection::hasProcedure(std::string_view name) const { return findProcedure(name) != nullptr; }

Value Connection::call(std::string_view name, std::vector<Value> arguments) {
  // Called only for its throw: a closed connection reports "not connected" rather than a missing
  // procedure, since close() clears the map.
  backend();
  const Procedure* procedure = findProcedure(name);
  if (procedure == nullptr) throw DbError("procedure " + std::string(name) + " does not exist");
  return (*procedure)(*this, arguments);
}

// A closed connection reports 0 rather than throwing.
std::int64_t Connection::changes() const { return backend_ == nullptr ? 0 : backend_->changes(); }

}  // namespace apuracao::db
