#include "platform/db/Value.h"

#include <stdexcept>

namespace apuracao::db {
namespace {

[[noreturn]] void cannot(const char* what, const Value& v) {
  throw std::invalid_argument(std::string("cannot read \"") + v.asText() + "\" as " + what);
}

}  // namespace

bool Value::asBool() const {
  switch (type()) {
    case ValueType::Null: return false;
    case ValueType::Boolean: return std::get<bool>(data_);
    case ValueType::Integer: return std::get<std::int64_t>(data_) != 0;
    case ValueType::Decimal: return !std::get<Decimal>(data_).isZero();
    case ValueType::Text: {
      const auto& t = std::get<std::string>(data_);
      if (t == "S" || t == "s" || t == "T" || t == "true" || t == "1") return true;
      if (t.empty() || t == "N" || t == "n" || t == "F" || t == "false" || t == "0") return false;
      cannot("a Boolean", *this);
    }
    default: cannot("a Boolean", *this);
  }
}

std::int64_t Value::asInt() const {
  switch (type()) {
    case ValueType::Null: return 0;
    case ValueType::Boolean: return std::get<bool>(data_) ? 1 : 0;
    case ValueType::Integer: return std::get<std::int64_t>(data_);
    case ValueType::Decimal:
    case ValueType::Text: {
      const std::optional<Decimal> d =
          type() == ValueType::Decimal ? std::get<Decimal>(data_) : Decimal::parse(std::get<std::string>(data_));
      if (!d || !d->isInteger()) cannot("an integer", *this);
      return d->toInt64();
    }
    default: cannot("an integer", *this);
  }
}

Decimal Value::asDecimal() const {
  switch (type()) {
    case ValueType::Null: return {};
    case ValueType::Boolean: return std::get<bool>(data_) ? 1 : 0;
    case ValueType::Integer: return std::get<std::int64_t>(data_);
    case ValueType::Decimal: return std::get<Decimal>(data_);
    case ValueType::Text: {
      auto d = Decimal::parse(std::get<std::string>(data_));
      if (!d) cannot("a number", *this);
      return *d;
    }
    default: cannot("a number", *this);
  }
}

std::string Value::asText() const {
  switch (type()) {
    case ValueType::Null: return {};
    case ValueType::Boolean: return std::get<bool>(data_) ? "True" : "False";
    case ValueType::Integer: return std::to_string(std::get<std::int64_t>(data_));
    case ValueType::Decimal: return std::get<Decimal>(data_).toString();
    case ValueType::Text: return std::get<std::string>(data_);
    case ValueType::Date: return std::get<Date>(data_).br();
    case ValueType::DateTime: {
      const auto& dt = std::get<DateTime>(data_);
      return dt.isMidnight() ? dt.date().br() : dt.br();
    }
    case ValueType::Blob: {
      const auto& b = std::get<Blob>(data_).bytes;
      return {b.begin(), b.end()};
    }
  }
  return {};
}

Date Value::asDate() const {
  switch (type()) {
    case ValueType::Date: return std::get<Date>(data_);
    case ValueType::DateTime: return std::get<DateTime>(data_).date();
    case ValueType::Text: {
      const auto& t = std::get<std::string>(data_);
      if (auto d = Date::parseIso(t)) return *d;
      if (auto dt = DateTime::parseBr(t)) return dt->date();
      cannot("a date", *this);
    }
    default: cannot("a date", *this);
  }
}

DateTime Value::asDateTime() const {
  switch (type()) {
    case ValueType::Date: return DateTime(std::get<Date>(data_));
    case ValueType::DateTime: return std::get<DateTime>(data_);
    case ValueType::Text: {
      const auto& t = std::get<std::string>(data_);
      if (auto dt = DateTime::parseIso(t)) return *dt;
      if (auto dt = DateTime::parseBr(t)) return *dt;
      cannot("a date and time", *this);
    }
    default: cannot("a date and time", *this);
  }
}

const Blob& Value::asBlob() const {
  if (const auto* b = std::get_if<Blob>(&data_)) return *b;
  cannot("a large object", *this);
}

}  // namespace apuracao::db
