// The server engine: a libpq connection to a PostgreSQL database.
#pragma once

#include <memory>
#include <string>

#include "platform/db/Backend.h"

struct pg_conn;

namespace apuracao::db {

// Connects to the database a "postgresql://" URI or a libpq connection string
// names. The message of a refused connection names the database without its
// password.
std::unique_ptr<Backend> connectPostgresql(const std::string& target);

// Works on a connection the caller keeps owning (a host's session); closing
// only lets go of it. Throws DbError when it is null or not connected.
std::unique_ptr<Backend> attachPostgresql(pg_conn* handle);

// Another connection to the database `handle` is connected to, as the same
// user, with the parameters it was made with (libpq's own record of them).
std::unique_ptr<Backend> connectLikePostgresql(pg_conn* handle);

// The target with any password in it blanked out, for messages.
std::string withoutPassword(const std::string& target);

}  // namespace apuracao::db
