// The database session: one connection to the ERP database, on the embedded
// engine (an SQLite file, opened by us or borrowed from a host that has it
// open) or on a PostgreSQL server.
//
// State table:
//   closed   --open()/openMemory()/connect()--> owning   (close() closes the connection)
//   closed   --attach(handle)-----------------> borrowed (close() only lets go; the host's handle stays open)
//   owning/borrowed --close()-----------------> closed
//
// Outside an explicit transaction every statement commits at once. Server-side
// procedures are C++ callables registered by name and called through the
// connection, as a client calls stored procedures; a name may be called with or
// without its schema and package qualifiers ("KORVA.PKG_KORVA.SET_EMPRESA" finds
// "PKG_KORVA.SET_EMPRESA"). What differs between the engines in SQL is the
// dialect's (Dialect.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/db/Value.h"

struct sqlite3;
struct pg_conn;

namespace apuracao::db {

// An engine's own connection handle, as a host program lends it.
using NativeHandle = std::variant<sqlite3*, pg_conn*>;

class Backend;
class Dialect;
class Statement;

class Connection {
 public:
  using Procedure = std::function<Value(Connection&, std::span<const Value>)>;

  Connection();
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Connects to what the user named: a PostgreSQL database for a "postgresql://"
  // URI or a libpq connection string, else an existing SQLite file (openExisting).
  static Connection connect(const std::string& target);
  // Connects to a PostgreSQL database.
  static Connection connectPostgresql(const std::string& target);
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
  // Borrows a handle the caller keeps owning (on SQLite, foreign keys and busy timeout are set on it).
  static Connection attach(NativeHandle handle);
  // Another connection to the same database for reading it: on SQLite the
  // file opened read-only (openReadOnly), on PostgreSQL a new session as the
  // same user. Throws DbError when there is none to be had (a database in memory).
  [[nodiscard]] Connection openReader() const;

  [[nodiscard]] bool isOpen() const { return backend_ != nullptr; }
  [[nodiscard]] bool ownsHandle() const { return owns_; }
  // The SQLite handle; null on PostgreSQL.
  [[nodiscard]] sqlite3* handle() const;
  // The engine's handle, to lend to a plug-in; throws when closed.
  [[nodiscard]] NativeHandle nativeHandle() const;
  [[nodiscard]] const Dialect& dialect() const;
  [[nodiscard]] bool isPostgresql() const;
  // The file the main database lives in; empty for an in-memory or server database.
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

  // Throws DbError with SQLite's message when code is not a success code.
  void check(int code) const;

  // For tests only (fault injection, see platform/db/testing/StatementCountdown.h): called
  // with each statement's text before execute() or a Query runs it; a throw fails that
  // statement before the engine sees it.
  using StatementHook = std::function<void(std::string_view sql)>;
  void setStatementHook(StatementHook hook) { statementHook_ = std::move(hook); }
  void beforeStatement(std::string_view sql) const {
    if (statementHook_) [[unlikely]] statementHook_(sql);
  }

  // For tests only: runs when the connection closes (a test database dropping itself).
  void setCloseHook(std::function<void()> hook) { closeHook_ = std::move(hook); }

  // For db::Query: a compiled statement of this connection's engine.
  std::unique_ptr<Statement> prepare(std::string_view sql);

 private:
  friend class Transaction;

  Connection(std::unique_ptr<Backend> backend, bool owns);
  Backend& backend() const;
  // Transaction's verbs: the dialect's write or read transaction, savepoints with
  // names no other savepoint of this connection has had.
  void begin(bool write);
  void commit();
  void rollback();  // only when a transaction is open
  std::string openSavepoint();
  void releaseSavepoint(const std::string& name);
  void rollbackToSavepoint(const std::string& name);
  [[nodiscard]] const Procedure* findProcedure(std::string_view name) const;

  std::unique_ptr<Backend> backend_;
  bool owns_ = false;
  std::uint64_t savepoints_ = 0;  // savepoints opened so far: the next one's name
  std::map<std::string, Procedure, std::less<>> procedures_;
  StatementHook statementHook_;
  std::function<void()> closeHook_;
};

// Upper-cased name, as procedure and parameter names compare.
std::string upperName(std::string_view name);

}  // namespace apuracao::db
