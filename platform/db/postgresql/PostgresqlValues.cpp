#include "platform/db/postgresql/PostgresqlValues.h"

#include <charconv>
#include <cstdint>

namespace apuracao::db::postgresql {
namespace {

// Type numbers of the server's built-in types (pg_type.oid), fixed since forever.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
              kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114,
              kTimestampTz = 1184, kNumeric = 1700;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

Parameter parameterOf(const Value& value) {
  switch (value.type()) {
    case ValueType::Null: return {};
    case ValueType::Boolean: return {0, false, value.asBool() ? "1" : "0"};
    case ValueType::Integer: return {0, false, std::to_string(value.asInt())};
    case ValueType::Decimal: return {kNumeric, false, value.asDecimal().toString()};
    case ValueType::Text: return {0, false, *value.get<std::string>()};
    case ValueType::Date: return {kDate, false, value.asDate().iso()};
    case ValueType::DateTime: return {kTimestamp, false, value.asDateTime().iso()};
    case ValueType::Blob: {
      constexpr char kHex[] = "0123456789abcdef";
      std::string text = "\\x";
      for (unsigned char b : value.asBlob().bytes) {
        text += kHex[b >> 4];
        text += kHex[b & 0xF];
      }
      return {kBytea, false, std::move(text)};
    }
  }
  return {};
}

Value valueOf(Oid type, const char* text, int length) {
  const std::string_view raw(text, static_cast<std::size_t>(length));
  switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: {
      std::int64_t v = 0;
      std::from_chars(raw.data(), raw.data() + raw.size(), v);
      return v;
    }
    case kBool: return std::int64_t{raw == "t" ? 1 : 0};
    case kNumeric:
      if (auto d = Decimal::parse(raw)) return d->normalized();
      return std::string(raw);  // NaN: kept as text, the error comes where it is used
    case kFloat4:
    case kFloat8: return Decimal::fromDouble(std::stod(std::string(raw)));
    case kDate:
      if (auto d = Date::parseIso(raw)) return *d;
      return std::string(raw);
    case kTimestamp:
    case kTimestampTz:
      if (auto dt = DateTime::parseIso(raw.substr(0, 19))) return *dt;
      return std::string(raw);
    case kBytea: {
      Blob blob;
      if (raw.starts_with("\\x"))
        for (std::size_t i = 2; i + 1 < raw.size(); i += 2)
          blob.bytes.push_back(static_cast<unsigned char>(hexDigit(raw[i]) * 16 + hexDigit(raw[i + 1])));
      return blob;
    }
    default: return std::string(raw);
  }
}

std::string declaredType(Oid type, int modifier) {
  switch (type) {
    case kInt2: return "SMALLINT";
    case kInt4: return "INTEGER";
    case kInt8: return "BIGINT";
    case kBool: return "BOOLEAN";
    case kNumeric:
      if (modifier < 4) return "NUMERIC";
      return "NUMERIC(" + std::to_string(((modifier - 4) >> 16) & 0xFFFF) + "," +
             std::to_string((modifier - 4) & 0xFFFF) + ")";
    case kFloat4:
    case kFloat8: return "DOUBLE PRECISION";
    case kVarchar: return modifier < 4 ? "VARCHAR" : "VARCHAR(" + std::to_string(modifier - 4) + ")";
    case kBpchar: return modifier < 4 ? "CHAR" : "CHAR(" + std::to_string(modifier - 4) + ")";
    case kText: return "TEXT";
    case kDate: return "DATE";
    case kTimestamp:
    case kTimestampTz: return "TIMESTAMP";
    case kBytea: return "BLOB";
    default: return "";
  }
}

}  // namespace apuracao::db::postgresql
