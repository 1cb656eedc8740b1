// DSUM(x): an SQL aggregate that sums numbers exactly.
//
// SQLite's SUM adds doubles; over millions of amounts that drifts off the cent.
// DSUM reads every value as an exact decimal and returns an integer, or a real
// that reads back exactly (at most 15 significant digits), or the decimal as text
// when it is longer than that. Null when every value was null, like SUM.
#pragma once

struct sqlite3;

namespace apuracao::db {

// Registers DSUM unless the handle already has it; returns whether it did.
// A borrowed handle keeps the host's own DSUM: replacing it would leave the
// host calling into this library's code after the library is unloaded.
bool registerExactSum(sqlite3* handle);
// Removes the DSUM this library registered.
void unregisterExactSum(sqlite3* handle) noexcept;

}  // namespace apuracao::db
