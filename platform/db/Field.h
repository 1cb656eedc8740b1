// One column of a dataset: its type and presentation, and the current record's
// value in it.
//
// A field belongs to its dataset, which creates it (from a query column, or
// from defineField/defineCalculatedField) and keeps it at a fixed address while
// the dataset lives; controls may hold a Field& as long as they hold the dataset.
//
// Values are stored in the field's type: whatever is assigned is converted
// first (text is read as the user types it, "31/03/2024", "1.234,56"), and a
// value that cannot be converted is refused with a DbError naming the field.
// Empty text is not null in a text or memo field: "" and null are different
// values in memory (the database may still treat them alike); in every other
// type assigning empty text gives null.
//
// Old value: the value as fetched, or as it stood after the last
// Dataset::commitUpdates(); null on an inserted record. modified(): the field
// was given a different value during the current edit or insert (what a
// large-object or memo editor needs to tell a changed content).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Value.h"

namespace apuracao::db {

class Dataset;

enum class FieldType { Integer, Decimal, Text, Memo, Date, DateTime, Boolean, Blob };

// Data fields hold a column of the query (or of an in-memory dataset); internal
// calculated fields hold a value kept with each record and filled by the
// dataset's onCalcFields.
enum class FieldKind { Data, InternalCalc };

// The field type a declared column type stands for ("NUMBER(15,2)" → Decimal);
// nothing for an expression column without a declared type.
std::optional<FieldType> fieldTypeOfDeclared(std::string_view declaredType);
// Characters of "VARCHAR2(40)", decimals of "NUMBER(15,2)"; 0 when not given.
int fieldSizeOfDeclared(std::string_view declaredType);

class Field {
 public:
  Field(Dataset& dataset, std::string name, FieldType type, int size, FieldKind kind);
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] FieldType type() const { return type_; }
  [[nodiscard]] FieldKind kind() const { return kind_; }
  [[nodiscard]] bool isCalculated() const { return kind_ != FieldKind::Data; }
  [[nodiscard]] bool isBlobOrMemo() const { return type_ == FieldType::Blob || type_ == FieldType::Memo; }
  // Characters of a text field, decimals of a decimal field (0 when not declared).
  [[nodiscard]] int size() const { return size_; }
  // Position in the dataset's field list, also the slot of the field in every record.
  [[nodiscard]] std::size_t index() const { return index_; }
  [[nodiscard]] Dataset& dataset() const { return dataset_; }

  // Presentation, kept for the controls and the grid.
  std::string displayLabel;   // caption; label() falls back to the name
  std::string displayFormat;  // "#,##0.00", "dd/mm/yyyy", "Sim;Não" (Boolean: true;false texts)
  std::string editMask;
  bool required = false;  // post() refuses the record while the field is null
  bool readOnly = false;  // refuses every assignment except from onCalcFields
  bool visible = true;
  [[nodiscard]] const std::string& label() const { return displayLabel.empty() ? name_ : displayLabel; }

  // The current record's value; null without a current record. The reference
  // lasts until the dataset's records change: copy it to keep it.
  [[nodiscard]] const Value& value() const;
  [[nodiscard]] const Value& oldValue() const;
  [[nodiscard]] bool isNull() const { return value().isNull(); }
  [[nodiscard]] bool modified() const;

  // Typed reads; null reads as 0, false or empty text. asDate/asDateTime of null throw DbError.
  [[nodiscard]] std::string asString() const { return value().asText(); }
  [[nodiscard]] std::int64_t asInteger() const;
  [[nodiscard]] Decimal asDecimal() const;
  [[nodiscard]] bool asBoolean() const;
  [[nodiscard]] Date asDate() const;
  [[nodiscard]] DateTime asDateTime() const;

  // The value as an edit control shows it: numbers with a decimal comma and no
  // grouping, dates "dd/mm/yyyy", null as empty text.
  [[nodiscard]] std::string text() const { return textOf(value()); }
  [[nodiscard]] std::string textOf(const Value& value) const;
  // The value as the grid shows it, through displayFormat.
  [[nodiscard]] std::string displayText() const { return displayTextOf(value()); }
  [[nodiscard]] std::string displayTextOf(const Value& value) const;

  // Assignment to the current record: only in edit or insert state (calculated
  // fields also from onCalcFields). Converts, runs onValidate (which may throw to
  // refuse: the field keeps its value), stores, runs onChange and notifies the
  // dataset's observers. Assigning the value the field already holds does nothing.
  void setValue(const Value& value);
  // Reads text as typed into the field's type: "" is null except for text and memo.
  void setText(std::string_view text);
  void clear() { setValue(Value()); }

  // Converts a value to this field's type; throws DbError naming the field.
  [[nodiscard]] Value converted(const Value& value) const;

  std::function<void(const Field& field, const Value& proposed)> onValidate;
  std::function<void(Field& field)> onChange;

 private:
  friend class Dataset;
  [[noreturn]] void refuse(const std::string& what) const;

  Dataset& dataset_;
  std::string name_;
  std::string key_;  // upper-case name, as names are looked up
  FieldType type_;
  int size_;
  FieldKind kind_;
  std::size_t index_ = 0;
  bool defined_ = false;  // from defineField: survives reopening and keeps its type
};

}  // namespace apuracao::db
