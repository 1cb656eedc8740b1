// Registration of C++ callables as SQL scalar functions of a connection.
//
// The callable gets the connection's handle (to run nested statements) and
// the arguments as typed values; what it returns becomes the SQL result, and
// what it throws becomes the statement's error with the exception's text (a
// DbError keeps its engine code, so "database is locked" stays SQLITE_BUSY).
#pragma once

#include <functional>
#include <span>

#include "platform/db/Value.h"

struct sqlite3;

namespace apuracao::erp {

using SqlFunction = std::function<db::Value(sqlite3* handle, std::span<const db::Value> arguments)>;

// Pure: the result depends on the arguments only (the engine may then fold
// constant calls and allow the function in indexes and schema expressions).
// Reads: it reads the session or tables, or changes them.
enum class Purity { Pure, Reads };

// Registers (or replaces) `name` for `argumentCount` arguments (-1: any number).
void registerSqlFunction(sqlite3* handle, const char* name, int argumentCount, SqlFunction function,
                         Purity purity = Purity::Reads);

}  // namespace apuracao::erp
