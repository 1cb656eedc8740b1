// Registration of C++ callables as SQL scalar functions of a connection.
//
// The callable gets the connection's handle (to run nested statements) and
// the arguments as typed values; what it returns becomes the SQL result, and
// what it throws becomes the statement's error with the exception's text (a
// DbError keeps its engine code, so "database is locked" stays SQLITE_BUSY).
//
// Every registration is recorded in the handle's TEMP table FUNCAO_SERVIDOR.
// A function already recorded there is left as it is: a handle shared by a
// host program and a plug-in keeps the host's copy of the code, which stays
// loaded as long as the handle lives, and removeSqlFunctions takes back
// exactly what was registered.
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

// Registers `name` for `argumentCount` arguments (-1: any number), unless the
// handle already has it from an earlier registration.
void registerSqlFunction(sqlite3* handle, const char* name, int argumentCount, SqlFunction function,
                         Purity purity = Purity::Reads);

// Whether any function was registered on the handle.
bool hasSqlFunctions(sqlite3* handle);

// Removes every function registered on the handle. Best effort: a function
// that a running statement still uses stays.
void removeSqlFunctions(sqlite3* handle) noexcept;

}  // namespace apuracao::erp
