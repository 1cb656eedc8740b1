// The server engine: a libpq connection to a PostgreSQL database.
#pragma once

#include <memory>
#include <string>

#include "platform/db/Backend.h"

namespace apuracao::db {

// Connects to the database a "postgresql://" URI or a libpq connection string
// names. The message of a refused connection names the database without its
// password.
std::unique_ptr<Backend> connectPostgresql(const std::string& target);

// The target with any password in it blanked out, for messages.
std::string withoutPassword(const std::string& target);

}  // namespace apuracao::db
