/*
 * Maps declared column types to field types and sizes, and implements Field's reads, conversions
 * and texts over its dataset, which holds the values. value, oldValue and modified ask the dataset
 * about the current record, and setValue and setText hand the raw value to Dataset::assign.
 * converted brings any Value to the field's type, reading text as typed. Every failure, there and
 * in the typed reads, goes through refuse, which throws a DbError prefixed with the field's label.
 * textOf gives the edit form with a decimal comma; displayTextOf applies displayFormat.
 */
#include "platform/db/Field.h"

#include <stdexcept>

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldFormat.h"
#include "platform/db/Text.h"

namespace apuracao::db {
namespace {

bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string_view blankTrimmed(std::string_view s) { return db::trimmed(s, " \t"); }

std::string withComma(std::string text) {
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

}  // namespace

// Tests run in this order on the upper-cased name and the first hit wins: 'LONG RAW' is a Blob,
// not a Memo, and 'BIGINT' is an Integer; only a bare 'DATE' is a Date.
std::optional<FieldType> fieldTypeOfDeclared(std::string_view declaredType) {
  const std::string t = upperName(declaredType);
  if (t.empty()) return std::nullopt;
  if (has(t, "TIMESTAMP") || has(t, "DATETIME")) return FieldType::DateTime;
  if (t == "DATE") return FieldType::Date;
  if (has(t, "BOOL")) return FieldType::Boolean;
  if (has(t, "BLOB") || has(t, "RAW") || has(t, "BINARY")) return FieldType::Blob;
  if (has(t, "CLOB") || has(t, "LONG") || has(t, "MEMO")) return FieldType::Memo;
  if (has(t, "INT")) return FieldType::Integer;
  if (has(t, "CHAR") || has(t, "TEXT")) return FieldType::Text;
  if (has(t, "NUM") || has(t, "DEC") || has(t, "REAL") || has(t, "FLOA") || has(t, "DOUB") || has(t, "MONEY"))
    return FieldType::Decimal;
  return std::nullopt;
}

// For a Decimal the size is the part after the comma, so 'NUMBER(15)' gives 0; for other types it
// is the part before any comma. Digits are read after trimming blanks, up to the first non-digit:
// 'VARCHAR2(40 CHAR)' gives 40, '(MAX)' gives 0.
int fieldSizeOfDeclared(std::string_view declaredType) {
  const auto open = declaredType.find('(');
  if (open == std::string_view::npos) return 0;
  const auto close = declaredType.find(')', open);
  std::string_view inside = declaredType.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
  const auto comma = inside.find(',');
  const bool numeric = fieldTypeOfDeclared(declaredType) == FieldType::Decimal;
  if (numeric) {
    if (comma == std::string_view::npos) return 0;
    inside = inside.substr(comma + 1);
  } else if (comma != std::string_view::npos) {
    inside = inside.substr(0, comma);
  }
  int size = 0;
  for (char c : blankTrimmed(inside)) {
    if (c < '0' || c > '9') break;
    size = size * 10 + (c - '0');
  }
  return size;
}

Field::Field(Dataset& dataset, std::string name, FieldType type, int size, FieldKind kind)
    : dataset_(dataset), name_(std::move(name)), key_(upperName(name_)), type_(type), size_(size), kind_(kind) {}

const Value& Field::value() const { return dataset_.currentValue(*this); }
const Value& Field::oldValue() const { return dataset_.currentOldValue(*this); }
bool Field::modified() const { return dataset_.fieldModified(*this); }

// The message reads, for example, Field 'Total': 'abc' is not a number.
void Field::refuse(const std::string& what) const { throw DbError("Field '" + label() + "': " + what); }

// Any failure of the Value conversion is rethrown as a DbError naming the field and the text it
// held.
std::int64_t Field::asInteger() const {
  try {
    return value().asInt();
  } catch (const std::exception&) {
    refuse("'" + value().asText() + "' is not an integer");
  }
}

Decimal Field::asDecimal() const {
  try {
    return value().asDecimal();
  } catch (const std::exception&) {
    refuse("'" + value().asText() + "' is not a number");
  }
}

bool Field::asBoolean() const {
  try {
    return value().asBool();
  } catch (const std::exception&) {
    refuse("'" + value().asText() + "' is not a Boolean");
  }
}

Date Field::asDate() const {
  if (isNull()) refuse("no date");
  try {
    return value().asDate();
  } catch (const std::exception&) {
    refuse("'" + value().asText() + "' is not a valid date");
  }
}

DateTime Field::asDateTime() const {
  if (isNull()) refuse("no date");
  try {
    return value().asDateTime();
  } catch (const std::exception&) {
    refuse("'" + value().asText() + "' is not a valid date");
  }
}

Value Field::converted(const Value& value) const {
  if (value.isNull()) return {};
  const ValueType from = value.type();
  // Blanks are trimmed only for the parsing branches; text and memo fields keep the assigned text
  // as it stands, so '  ' is stored there but gives null in other types.
  const std::string_view text = from == ValueType::Text ? blankTrimmed(*value.get<std::string>()) : std::string_view();
  const bool emptyText = from == ValueType::Text && text.empty();
  switch (type_) {
    case FieldType::Text:
    case FieldType::Memo:
      if (from == ValueType::Text) return value;
      return value.asText();
    case FieldType::Blob:
      if (from == ValueType::Blob) return value;
      if (from == ValueType::Text) {
        const auto& s = *value.get<std::string>();
        return Blob{{s.begin(), s.end()}};
      }
      // refuse never returns, so each case ends in it rather than falling through to the next.
      refuse("a " + value.asText() + " cannot be stored in a large object");
    case FieldType::Integer:
      if (emptyText) return {};
      if (from == ValueType::Integer) return value;
      if (from == ValueType::Boolean) return std::int64_t{value.asBool() ? 1 : 0};
      if (from == ValueType::Decimal || from == ValueType::Text) {
        try {
          // Text is read with a point grouping thousands where it can be: '1.234' gives 1234,
          // while '2,5' parses as 2.5 and is refused as not whole. A number beyond 64 bits ends in
          // refuse with the DecimalError's text.
          std::optional<Decimal> d =
              from == ValueType::Decimal ? std::optional(value.asDecimal()) : parseTypedNumber(text, true);
          if (d && d->isInteger()) return d->toInt64();
        } catch (const DecimalError& e) {
          refuse(e.what());
        }
      }
      refuse("'" + value.asText() + "' is not a valid integer");
    case FieldType::Decimal:
      if (emptyText) return {};
      if (from == ValueType::Decimal) return value;
      if (from == ValueType::Integer || from == ValueType::Boolean) return value.asDecimal();
      if (from == ValueType::Text) {
        try {
          // A comma makes every point a group separator, so '1.234,56' stores 1234.56; text that
          // is not a number falls through to the refusal below.
          if (auto d = parseTypedNumber(text)) return *d;
        } catch (const DecimalError& e) {
          refuse(e.what());
        }
      }
      refuse("'" + value.asText() + "' is not a valid number");
    case FieldType::Date:
      if (emptyText) return {};
      if (from == ValueType::Date) return value;
      if (from == ValueType::DateTime) return value.get<DateTime>()->date();
      if (from == ValueType::Text) {
        // The first reading that succeeds wins: Date::parseBr, then DateTime::parseBr keeping only
        // the date, then Date::parseIso.
        if (auto d = Date::parseBr(text)) return *d;
        if (auto dt = DateTime::parseBr(text)) return dt->date();
        if (auto d = Date::parseIso(text)) return *d;
      }
      refuse("'" + value.asText() + "' is not a valid date");
    case FieldType::DateTime:
      if (emptyText) return {};
      if (from == ValueType::DateTime) return value;
      if (from == ValueType::Date) return DateTime(*value.get<Date>());
      if (from == ValueType::Text) {
        if (auto dt = DateTime::parseBr(text)) return *dt;
        if (auto dt = DateTime::parseIso(text)) return *dt;
      }
      refuse("'" + value.asText() + "' is not a valid date and time");
    case FieldType::Boolean:
      if (emptyText) return {};
      if (from == ValueType::Boolean) return value;
      if (from == ValueType::Integer) return value.asBool();
      if (from == ValueType::Text) {
        try {
          // Text is read by Value's own Boolean rules; only their invalid_argument is caught,
          // leading to the refusal below.
          return Value(std::string(text)).asBool();
        } catch (const std::invalid_argument&) {
        }
      }
      refuse("'" + value.asText() + "' is not a valid Boolean");
  }
  // Reached only by a FieldType value outside the enumerators.
  refuse("unknown field type");
}

std::string Field::textOf(const Value& value) const {
  switch (value.type()) {
    case ValueType::Null: return {};
    // Decimal::toString writes a point and no grouping, so 1234.5 becomes '1234,5'.
    case ValueType::Decimal: return withComma(value.asDecimal().toString());
    // Booleans take their edit text from displayTextOf, so the displayFormat words apply here too.
    case ValueType::Boolean: return displayTextOf(value);
    default: return value.asText();
  }
}

std::string Field::displayTextOf(const Value& value) const {
  if (value.isNull()) return {};
  switch (type_) {
    case FieldType::Integer:
    case FieldType::Decimal:
      // A value that is not a number skips the format and shows as textOf writes it.
      if (displayFormat.empty() || !value.isNumber()) return textOf(value);
      return formatNumber(value.asDecimal(), displayFormat);
    case FieldType::Date:
    case FieldType::DateTime:
      if (displayFormat.empty()) return textOf(value);
      try {
        // A value that cannot be read as a date and time falls back to its plain text.
        return formatDateTime(value.asDateTime(), displayFormat);
      } catch (const std::invalid_argument&) {
        return textOf(value);
      }
    case FieldType::Boolean: {
      const bool truth = value.asBool();
      const auto semicolon = displayFormat.find(';');
      // Without a ';' the words are True and False; 'Sim;Não' shows Sim for true and Não for
      // false.
      if (semicolon == std::string::npos) return truth ? "True" : "False";
      return truth ? displayFormat.substr(0, semicolon) : displayFormat.substr(semicolon + 1);
    }
    case FieldType::Blob: return "(BLOB)";
    case FieldType::Text:
    case FieldType::Memo: return value.asText();
  }
  return value.asText();
}

void Field::setValue(const Value& value) { dataset_.assign(*this, value); }

void Field::setText(std::string_view text) { dataset_.assign(*this, Value(std::string(text))); }

}  // namespace apuracao::db
