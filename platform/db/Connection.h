// The database session: one SQLite connection, either opened from a file by
// us or borrowed from a host that already has it open.
//
// State table:
//   closed   --open()/openMemory()--> owning   (close() closes the handle)
//   closed   --attach(handle)-------> borrowed (close() only lets go; the host's handle stays open)
//   owning/borrowed --close()-------> closed
//
// Outside an explicit transaction every statement commits at once (SQLite's
// autocommit). Server-side procedures are C++ callables registered by name and
// called through the connection, as a client calls stored procedures; a name
// may be called with or without its schema and package qualifiers
// ("KORVA.PKG_KORVA.SET_EMPRESA" finds "PKG_KORVA.SET_EMPRESA").
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/Value.h"

struct sqlite3;

namespace apuracao::db {

class Connection {
 public:
  using Procedure = std::function<Value(Connection&, std::span<const Value>)>;

  Connection() = default;
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens (creating when absent) a database file: WAL journal, foreign keys, busy timeout.
  static Connection open(const std::string& path);
  // Opens an existing database file; a missing file is an error, not a new empty database.
  // What is no database file (a directory, an empty file, another kind of file) is refused,
  // naming it, before anything is written to it.
  static Connection openExisting(const std::string& path);
  // Opens an existing database file only to read it, changing nothing in it or beside it:
  // no journal mode is set, and a WAL file that no one has open is read as it stands,
  // without creating its -wal and -shm companions. Refuses what openExisting refuses.
  static Connection openReadOnly(const std::string& path);
  static Connection openMemory();
  // Borrows a handle the caller keeps owning; foreign keys and busy timeout are set on it.
  static Connection attach(sqlite3* handle);

  [[nodiscard]] bool isOpen() const { return handle_ != nullptr; }
  [[nodiscard]] bool ownsHandle() const { return owns_; }
  [[nodiscard]] sqlite3* handle() const { return handle_; }
  // The file the main database lives in; empty for an in-memory database.
  [[nodiscard]] std::string databaseFile() const;
  void close();

  // Runs a script of one or more statements without parameters.
  void execute(std::string_view script);

  // Work is grouped by db::Transaction (Transaction.h), the only one to begin and end it.
  [[nodiscard]] bool inTransaction() const;

  void registerProcedure(std::string qualifiedName, Procedure procedure);
  [[nodiscard]] bool hasProcedure(std::string_view name) const;
  Value call(std::string_view name, std::vector<Value> arguments = {});

  [[nodiscard]] std::int64_t changes() const;
  [[nodiscard]] std::int64_t lastInsertRowId() const;

  // Throws DbError with the engine's message when code is not a success code.
  void check(int code) const;

  // For tests only (fault injection, see platform/db/testing/CountdownConnection.h): called
  // with each statement's text before execute() or a Query runs it; a throw fails that
  // statement before the engine sees it.
  using StatementHook = std::function<void(std::string_view sql)>;
  void setStatementHook(StatementHook hook) { statementHook_ = std::move(hook); }
  void beforeStatement(std::string_view sql) const {
    if (statementHook_) [[unlikely]] statementHook_(sql);
  }

 private:
  friend class Transaction;

  Connection(sqlite3* handle, bool owns);
  // Transaction's verbs. BEGIN IMMEDIATE for writing (the write lock is taken at once, so a
  // busy database fails before any work is done), BEGIN DEFERRED for reading.
  void begin(bool write);
  void commit();
  void rollback();  // only when a transaction is open
  // Opens a savepoint with a name no other savepoint of this connection has had; returns the name.
  std::string openSavepoint();
  void releaseSavepoint(const std::string& name);
  void rollbackToSavepoint(const std::string& name);
  void configure();
  [[nodiscard]] const Procedure* findProcedure(std::string_view name) const;

  sqlite3* handle_ = nullptr;
  bool owns_ = false;
  bool registeredExactSum_ = false;  // on a borrowed handle: ours to remove when letting go
  std::uint64_t savepoints_ = 0;     // savepoints opened so far: the next one's name
  std::map<std::string, Procedure, std::less<>> procedures_;
  StatementHook statementHook_;
};

// Upper-cased name, as procedure and parameter names compare.
std::string upperName(std::string_view name);

}  // namespace apuracao::db
