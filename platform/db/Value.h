// A typed value as the database session hands it over: null, Boolean, integer,
// exact decimal, text, date, date-time or large object.
//
// Conversions follow what the screens expect of a field: a number read as text
// uses a point; a date read as text is "dd/mm/yyyy" (with the time when it is
// not midnight), the module's short date format.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/db/Date.h"
#include "platform/db/Decimal.h"

namespace apuracao::db {

struct Blob {
  std::vector<unsigned char> bytes;
  friend bool operator==(const Blob&, const Blob&) = default;
};

enum class ValueType { Null, Boolean, Integer, Decimal, Text, Date, DateTime, Blob };

class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}  // NOLINT
  Value(bool v) : data_(v) {}  // NOLINT
  Value(int v) : data_(std::int64_t{v}) {}  // NOLINT
  Value(std::int64_t v) : data_(v) {}  // NOLINT
  Value(Decimal v) : data_(v) {}  // NOLINT
  Value(std::string v) : data_(std::move(v)) {}  // NOLINT
  Value(const char* v) : data_(std::string(v)) {}  // NOLINT
  Value(Date v) : data_(v) {}  // NOLINT
  Value(DateTime v) : data_(v) {}  // NOLINT
  Value(Blob v) : data_(std::move(v)) {}  // NOLINT

  [[nodiscard]] ValueType type() const { return static_cast<ValueType>(data_.index()); }
  [[nodiscard]] bool isNull() const { return type() == ValueType::Null; }
  [[nodiscard]] bool isNumber() const { return type() == ValueType::Integer || type() == ValueType::Decimal; }

  // Conversions; each throws std::invalid_argument when the value cannot be read as asked.
  // Null reads as 0, false, empty text; asDate of null throws (ask isNull first).
  [[nodiscard]] bool asBool() const;
  [[nodiscard]] std::int64_t asInt() const;
  [[nodiscard]] Decimal asDecimal() const;
  [[nodiscard]] std::string asText() const;
  [[nodiscard]] Date asDate() const;
  [[nodiscard]] DateTime asDateTime() const;
  [[nodiscard]] const Blob& asBlob() const;

  template <class T>
  [[nodiscard]] const T* get() const { return std::get_if<T>(&data_); }

  // Same type and same content; 1.5 and 1.50 are equal, integer 2 and decimal 2 are not.
  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, bool, std::int64_t, Decimal, std::string, Date, DateTime, Blob> data_;
};

}  // namespace apuracao::db
