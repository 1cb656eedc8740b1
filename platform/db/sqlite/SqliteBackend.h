// The embedded engine: an SQLite handle, opened by us or borrowed from a host.
#pragma once

#include <memory>
#include <string>

#include "platform/db/Backend.h"

namespace apuracao::db {

// Opens (creating when absent) a database file: WAL journal, foreign keys, busy timeout.
std::unique_ptr<Backend> openSqlite(const std::string& path);
// Opens an existing file; refuses, naming it, what is no database file, before writing anything.
std::unique_ptr<Backend> openExistingSqlite(const std::string& path);
// Opens an existing file only to read it, creating nothing in it or beside it.
std::unique_ptr<Backend> openSqliteReadOnly(const std::string& path);
// Borrows a handle the caller keeps owning; foreign keys and busy timeout are set on it.
std::unique_ptr<Backend> attachSqlite(sqlite3* handle);

// Throws DbError with the handle's message when code is no success code.
void checkSqlite(sqlite3* handle, int code);

}  // namespace apuracao::db
