// The state a server keeps per session, kept in a TEMP table of the
// connection: it follows the handle (not the C++ object wrapping it), so the
// host and the module, sharing one handle, share one session, and installing
// the server side again keeps what was set.
//
// Values: the current company (null until set), the database user
// (default "KORVA"), and the server clock: a fixed date-time when one is set,
// otherwise the machine's clock moved by an offset in seconds (default 0).
#pragma once

#include <string>
#include <string_view>

#include "platform/db/Date.h"
#include "platform/db/Value.h"

struct sqlite3;

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp::session {

inline constexpr std::string_view kCompany = "EMPRESA";
inline constexpr std::string_view kUser = "USUARIO";
inline constexpr std::string_view kFixedClock = "RELOGIO_FIXO";
inline constexpr std::string_view kClockOffset = "RELOGIO_DESLOCAMENTO";

// Creates the session table with its defaults when the connection has none yet.
void create(sqlite3* handle);

db::Value get(sqlite3* handle, std::string_view name);
void set(sqlite3* handle, std::string_view name, const db::Value& value);

std::string user(sqlite3* handle);
db::DateTime now(sqlite3* handle);

// Sets a value through the connection, on either engine (the procedures that
// change the session; they read it through the SQL functions of each engine).
void set(db::Connection& connection, std::string_view name, const db::Value& value);

}  // namespace apuracao::erp::session
