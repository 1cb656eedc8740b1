// What a database engine provides under db::Connection and db::Query. Each
// engine (sqlite/, postgresql/) implements these two; nothing above platform/db
// sees them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Value.h"

struct sqlite3;
struct pg_conn;

namespace apuracao::db {

class Dialect;

// One compiled statement, run as often as asked. Parameters are bound by
// position, in the order parameterNames() lists them.
class Statement {
 public:
  virtual ~Statement() = default;
  // Upper-cased parameter names without the colon, in order of first use.
  [[nodiscard]] virtual const std::vector<std::string>& parameterNames() const = 0;
  // The text the engine runs (for the test hook and messages).
  [[nodiscard]] virtual std::string_view text() const = 0;
  // Runs with one value per parameter and stands on the first row; false when there is none.
  virtual bool start(std::span<const Value> values) = 0;
  // Moves to the next row; false past the last.
  virtual bool next() = 0;
  // Lets go of the rows not read; the statement can be started again.
  virtual void finish() noexcept = 0;
  [[nodiscard]] virtual int columnCount() const = 0;
  [[nodiscard]] virtual std::string columnName(int index) const = 0;
  // The column's type as declared in its table ("" for an expression), upper-cased.
  [[nodiscard]] virtual std::string columnDeclaredType(int index) const = 0;
  [[nodiscard]] virtual Value column(int index) const = 0;
  // The same column read without building a Value, for streams of many rows.
  [[nodiscard]] virtual bool columnIsNull(int index) const = 0;
  // A text column's text as stored (empty for null), valid until the row moves.
  [[nodiscard]] virtual std::string_view columnText(int index) const = 0;
  // A number column; null reads 0.
  [[nodiscard]] virtual std::int64_t columnInteger(int index) const { return column(index).asInt(); }
  [[nodiscard]] virtual Decimal columnDecimal(int index) const { return column(index).asDecimal(); }
  // Rows the last run inserted, changed or deleted.
  [[nodiscard]] virtual std::int64_t changes() const = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  [[nodiscard]] virtual const Dialect& dialect() const = 0;
  // Runs a script of one or more statements without parameters.
  virtual void execute(std::string_view script) = 0;
  [[nodiscard]] virtual bool inTransaction() const = 0;
  virtual std::unique_ptr<Statement> prepare(std::string_view sql) = 0;
  // Rows changed by the last statement of this connection.
  [[nodiscard]] virtual std::int64_t changes() const = 0;
  // The file the database lives in; empty for a server or memory database.
  [[nodiscard]] virtual std::string databaseFile() const { return {}; }
  // The SQLite handle, for what only SQLite has (SQL functions in C++); null on other engines.
  [[nodiscard]] virtual sqlite3* sqliteHandle() const { return nullptr; }
  // The libpq connection; null on other engines.
  [[nodiscard]] virtual pg_conn* postgresqlHandle() const { return nullptr; }
  // Lets go of the engine's connection: closes it, or only releases a borrowed one.
  virtual void close() noexcept = 0;
};

}  // namespace apuracao::db
