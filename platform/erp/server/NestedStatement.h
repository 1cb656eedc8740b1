// A statement run from inside a server-side function, on the handle the
// function was called on (SQLite lets a function run statements of its own
// while the calling one is in progress).
#pragma once

#include <string_view>

#include "platform/db/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace apuracao::erp {

class NestedStatement {
 public:
  NestedStatement(sqlite3* handle, std::string_view sql);
  ~NestedStatement();
  NestedStatement(const NestedStatement&) = delete;
  NestedStatement& operator=(const NestedStatement&) = delete;

  // Parameters are positional, from 1 (?1, ?2 in the text).
  NestedStatement& bind(int index, const db::Value& value);
  // Advances to the next row; false when there is none (the statement ran to its end).
  bool step();
  [[nodiscard]] db::Value column(int index) const;

  // Convenience: first column of the first row, or null without rows.
  db::Value scalar();

 private:
  void fail(int code) const;

  sqlite3* handle_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace apuracao::erp
