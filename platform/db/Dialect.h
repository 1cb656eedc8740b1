// What differs between the database engines in the SQL they accept, in one
// place: statements are written once in the subset both engines share, and the
// few fragments that cannot be come from here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace apuracao::db {

enum class Engine { Sqlite, Postgresql };

class Dialect {
 public:
  explicit constexpr Dialect(Engine engine) : engine_(engine) {}

  [[nodiscard]] Engine engine() const { return engine_; }
  [[nodiscard]] std::string_view name() const;

  // The engine's text of a statement written with named parameters (":name"):
  // PostgreSQL numbers them ($1, $2, … in order of first use, the names going
  // to `parameters`, upper-cased) and calls the session user's function by
  // its own name, USER being a keyword there. SQLite takes the text as it is.
  std::string statementText(std::string_view sql, std::vector<std::string>& parameters) const;

  // Locking: a write transaction takes SQLite's write lock at once; on
  // PostgreSQL rows are locked as they are written and a second writer of the
  // same row waits, then sees the first one's change. A read transaction is one
  // consistent snapshot on both.
  [[nodiscard]] std::string_view beginWrite() const;
  [[nodiscard]] std::string_view beginRead() const;

  // A schema script written with the embedded engine's type names (INTEGER,
  // NUMBER(p,s), VARCHAR2(n), BLOB, TIMESTAMP, WITHOUT ROWID tables) in this
  // engine's: on PostgreSQL BIGINT, NUMERIC(p,s), VARCHAR(n), BYTEA, TIMESTAMP(0),
  // an ordinary table. The script is otherwise taken as it is.
  [[nodiscard]] std::string schemaText(std::string_view script) const;

  // A statement counting the tables named :name (0 or 1) of the connection's schema.
  [[nodiscard]] std::string_view tableCount() const;

  // Whether the engine reads a CROSS JOIN in the order the statement writes
  // its tables, so that a statement can choose its plan (SQLite's rule).
  // PostgreSQL plans every join itself.
  [[nodiscard]] bool keepsWrittenJoinOrder() const { return engine_ == Engine::Sqlite; }

 private:
  Engine engine_;
};

const Dialect& sqliteDialect();
const Dialect& postgresqlDialect();

// Whether a database named by the user is a PostgreSQL one: a "postgresql://"
// or "postgres://" URI, or a libpq connection string ("host=… dbname=…").
// Anything else names an SQLite file.
bool isPostgresqlTarget(std::string_view target);

}  // namespace apuracao::db
