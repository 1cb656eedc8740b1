// A parametrised statement on a connection, with a forward cursor over its rows.
//
// Parameters are named (":empresa", ":1", ":OLD_CODIGO") and compare without
// regard to case; a name used several times in the text takes one value. Every
// parameter in the text must have a value: a missing one is an error, not a
// silent null.
//
// State table:
//   closed --open()--> open (row or eof) --next()--> open ... --close()/destroy--> closed
//   closed --execute()--> closed (runs to completion, returns rows changed)
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/SqlLines.h"
#include "platform/db/Value.h"

namespace apuracao::db {

class Connection;
class Statement;

class Query {
 public:
  explicit Query(Connection& connection);
  Query(Connection& connection, std::string_view sqlText);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  SqlLines sql;

  void setParam(std::string_view name, Value value);
  [[nodiscard]] const Value* param(std::string_view name) const;
  void clearParams() { params_.clear(); }
  // Names of the parameters in the current text, in order of first use, without the colon.
  [[nodiscard]] std::vector<std::string> paramNames();

  // Runs a statement that returns no rows; returns the number of rows it changed.
  std::int64_t execute();

  void open();
  [[nodiscard]] bool isOpen() const { return open_; }
  [[nodiscard]] bool eof() const { return eof_; }
  void next();
  void close();

  [[nodiscard]] int fieldCount() const;
  [[nodiscard]] std::string fieldName(int index) const;
  // Declared type of a result column ("" for expressions).
  [[nodiscard]] std::string fieldDeclaredType(int index) const;
  [[nodiscard]] std::optional<int> fieldIndex(std::string_view name) const;
  [[nodiscard]] Value field(int index) const;
  // Throws DbError when the result has no such column.
  [[nodiscard]] Value field(std::string_view name) const;
  [[nodiscard]] std::vector<Value> row() const;
  // The current row read without building a Value, for streams of many rows.
  // Each reads as field(index) would, null as 0 or empty; text() is a text
  // column's text as stored, valid until the cursor moves.
  [[nodiscard]] bool isNull(int index) const;
  [[nodiscard]] std::string_view text(int index) const;
  [[nodiscard]] std::int64_t integer(int index) const;
  [[nodiscard]] Decimal decimal(int index) const;

  // Convenience: opens, returns the first row's first column (null without rows), closes.
  Value scalar();

 private:
  void prepare();
  void run();
  void finalize();
  void checkColumn(int index) const;

  Connection& connection_;
  std::unique_ptr<Statement> statement_;
  std::size_t preparedRevision_ = static_cast<std::size_t>(-1);
  std::map<std::string, Value, std::less<>> params_;
  bool open_ = false;
  bool eof_ = true;
};

}  // namespace apuracao::db
