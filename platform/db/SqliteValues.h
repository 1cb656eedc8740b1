// Conversions between our typed values and SQLite's storage classes.
//
// Decimals go in as integers when whole, else as doubles (every decimal of up to
// 15 significant digits survives the trip) or as text when longer; dates go in
// as ISO text. Reading back, the declared column type decides: NUMBER/NUMERIC/
// DECIMAL columns read as decimals, DATE as dates, TIMESTAMP/DATETIME as
// date-times; columns without a declared type read by storage class.
#pragma once

#include "platform/db/Value.h"

struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace apuracao::db {

int bindValue(sqlite3_stmt* statement, int index, const Value& value);
// How a result column reads, from its declared type; worth keeping per statement,
// as asking the engine for the declared type on every row costs.
enum class ColumnKind { ByStorage, Date, DateTime, Number };
ColumnKind columnKind(sqlite3_stmt* statement, int column);
Value columnValue(sqlite3_stmt* statement, int column, ColumnKind kind);
Value columnValue(sqlite3_stmt* statement, int column);
Value fromSqliteValue(sqlite3_value* value);
void setResult(sqlite3_context* context, const Value& value);

}  // namespace apuracao::db
