// DSUM(x): an SQL aggregate that sums numbers exactly.
//
// SQLite's SUM adds doubles; over millions of amounts that drifts off the cent.
// DSUM reads every value as an exact decimal and returns an integer, or a real
// that reads back exactly (at most 15 significant digits), or the decimal as text
// when it is longer than that. Null when every value was null, like SUM.
#pragma once

struct sqlite3;

namespace apuracao::db {

void registerExactSum(sqlite3* handle);

}  // namespace apuracao::db
