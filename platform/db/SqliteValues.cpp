/*
 * Converts between Value and SQLite's bindings, function results and column reads. bindValue and
 * setResult share one mapping: Boolean as 0 or 1, Decimal as an integer, double or text by size,
 * dates as ISO text, and text and blobs copied by SQLite through SQLITE_TRANSIENT. For reading,
 * columnKind turns a declared type into a ColumnKind, and columnValue reads by storage class and
 * then converts by that kind, keeping the raw value when conversion fails. fromSqliteValue reads
 * function arguments by storage class only.
 */
#include "platform/db/SqliteValues.h"

#include <sqlite3.h>

#include <limits>
#include <string_view>

namespace apuracao::db {
namespace {

bool contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

// Counts the decimal digits of the normalized mantissa's magnitude; for example, mantissa -1234
// gives 4 and a zero mantissa gives 0.
int significantDigits(const Decimal& d) {
  auto m = d.normalized().mantissa();
  if (m < 0) m = -m;
  int digits = 0;
  while (m != 0) {
    m /= 10;
    ++digits;
  }
  return digits;
}

// True only for a normalized scale of 0 within int64 range, so such a decimal can go in as an
// exact integer.
bool fitsInt64(const Decimal& d) {
  auto m = d.normalized();
  return m.scale() == 0 && m.mantissa() <= std::numeric_limits<std::int64_t>::max() &&
         m.mantissa() >= std::numeric_limits<std::int64_t>::min();
}

// Text and blobs are copied with their byte count, so embedded zero bytes are kept; floats come
// back as Decimal through fromDouble, and any other class gives a null Value.
Value byStorageClass(int type, sqlite3_stmt* statement, int column) {
  switch (type) {
    case SQLITE_INTEGER: return std::int64_t{sqlite3_column_int64(statement, column)};
    case SQLITE_FLOAT: return Decimal::fromDouble(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
      Blob blob;
      blob.bytes.assign(bytes, bytes + sqlite3_column_bytes(statement, column));
      return blob;
    }
    default: return {};
  }
}

}  // namespace

int bindValue(sqlite3_stmt* statement, int index, const Value& value) {
  switch (value.type()) {
    case ValueType::Null: return sqlite3_bind_null(statement, index);
    case ValueType::Boolean: return sqlite3_bind_int(statement, index, value.asBool() ? 1 : 0);
    case ValueType::Integer: return sqlite3_bind_int64(statement, index, value.asInt());
    case ValueType::Decimal: {
      const Decimal d = value.asDecimal();
      // Three tiers: 42 binds as an integer, 1234.56 (six significant digits, within the 15 a
      // double holds exactly) as a double, and a value of 16 or more digits as its toString() text
      // so no digit is lost.
      if (fitsInt64(d)) return sqlite3_bind_int64(statement, index, d.toInt64());
      if (significantDigits(d) <= 15) return sqlite3_bind_double(statement, index, d.toDouble());
      // SQLITE_TRANSIENT makes SQLite copy the text before the call returns, so the temporary
      // string from toString() may end right after it.
      return sqlite3_bind_text(statement, index, d.toString().c_str(), -1, SQLITE_TRANSIENT);
    }
    case ValueType::Text: {
      const std::string& t = *value.get<std::string>();
      return sqlite3_bind_text(statement, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    case ValueType::Date: return sqlite3_bind_text(statement, index, value.asDate().iso().c_str(), -1, SQLITE_TRANSIENT);
    case ValueType::DateTime: {
      const DateTime dt = value.asDateTime();
      return sqlite3_bind_text(statement, index, dt.iso().c_str(), -1, SQLITE_TRANSIENT);
    }
    case ValueType::Blob: {
      const auto& bytes = value.asBlob().bytes;
      // A zero-length vector may have a null data(), and a null pointer passed to
      // sqlite3_bind_blob binds NULL, so an empty blob goes in as a zero-length zeroblob instead.
      if (bytes.empty()) return sqlite3_bind_zeroblob(statement, index, 0);
      return sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
  }
  // Reached only for a type outside the switch, and the caller receives SQLITE_MISUSE.
  return SQLITE_MISUSE;
}

ColumnKind columnKind(sqlite3_stmt* statement, int column) {
  const char* declared = sqlite3_column_decltype(statement, column);
  // An expression column has no declared type and reads by storage class.
  if (declared == nullptr) return ColumnKind::ByStorage;
  std::string upper(declared);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Only an exact DATE is a date; TIMESTAMP and DATETIME are matched by containment, and number
  // words after them, so "NUMERIC(15,2)" or "DECIMAL" reads as Number while "INTEGER" or "DOUBLE"
  // reads by storage class.
  if (upper == "DATE") return ColumnKind::Date;
  if (contains(upper, "TIMESTAMP") || contains(upper, "DATETIME")) return ColumnKind::DateTime;
  if (contains(upper, "NUM") || contains(upper, "DEC") || contains(upper, "REAL") || contains(upper, "MONEY"))
    return ColumnKind::Number;
  return ColumnKind::ByStorage;
}

Value columnValue(sqlite3_stmt* statement, int column, ColumnKind kind) {
  const int type = sqlite3_column_type(statement, column);
  // NULL stays null whatever the declared kind; a date text that fails to parse is returned as
  // read.
  if (type == SQLITE_NULL) return {};
  Value raw = byStorageClass(type, statement, column);
  switch (kind) {
    case ColumnKind::ByStorage: return raw;
    case ColumnKind::Date:
      if (auto d = Date::parseIso(raw.asText())) return *d;
      return raw;
    case ColumnKind::DateTime:
      if (auto dt = DateTime::parseIso(raw.asText())) return *dt;
      return raw;
    case ColumnKind::Number:
      // Integers and floats become decimals directly; text is parsed, and text that does not parse
      // or that throws stays text.
      if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return raw.asDecimal();
      try {
        if (auto d = Decimal::parse(raw.asText())) return *d;
      } catch (const DecimalError&) {
        // Kept whole as text: the error comes where it is used as a number.
      }
      return raw;
  }
  return raw;
}

Value columnValue(sqlite3_stmt* statement, int column) {
  return columnValue(statement, column, columnKind(statement, column));
}

// Uses the same storage-class mapping as byStorageClass, but with no declared type to apply, so
// dates and decimal text come back as plain text.
Value fromSqliteValue(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return std::int64_t{sqlite3_value_int64(value)};
    case SQLITE_FLOAT: return Decimal::fromDouble(sqlite3_value_double(value));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      return std::string(text, static_cast<std::size_t>(sqlite3_value_bytes(value)));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(value));
      Blob blob;
      blob.bytes.assign(bytes, bytes + sqlite3_value_bytes(value));
      return blob;
    }
    default: return {};
  }
}

void setResult(sqlite3_context* context, const Value& value) {
  switch (value.type()) {
    case ValueType::Null: return sqlite3_result_null(context);
    case ValueType::Boolean: return sqlite3_result_int(context, value.asBool() ? 1 : 0);
    case ValueType::Integer: return sqlite3_result_int64(context, value.asInt());
    case ValueType::Decimal: {
      const Decimal d = value.asDecimal();
      // Follows the same three tiers as bindValue; for example, 1234.56 goes back as a double.
      if (fitsInt64(d)) return sqlite3_result_int64(context, d.toInt64());
      if (significantDigits(d) <= 15) return sqlite3_result_double(context, d.toDouble());
      return sqlite3_result_text(context, d.toString().c_str(), -1, SQLITE_TRANSIENT);
    }
    case ValueType::Text: {
      const std::string& t = *value.get<std::string>();
      return sqlite3_result_text(context, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    case ValueType::Date: return sqlite3_result_text(context, value.asDate().iso().c_str(), -1, SQLITE_TRANSIENT);
    case ValueType::DateTime:
      return sqlite3_result_text(context, value.asDateTime().iso().c_str(), -1, SQLITE_TRANSIENT);
    case ValueType::Blob: {
      const auto& bytes = value.asBlob().bytes;
      return sqlite3_result_blob(context, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
  }
}

}  // namespace apuracao::db
