// The record tables of the ECD and ECF layouts, one per layout version, as the
// published manuals print them: every record's fields in order with type,
// size, decimals, value list and whether the field is required, and every
// record's level and parent in the record hierarchy.
//
// The tables are generated (scripts/sped-layout-tables.py) from public text
// extractions of the manuals and committed; SOURCES.md beside them says where
// each came from and how far it is confirmed. Nothing here is edited by hand.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace apuracao::sped::check {

enum class SpedKind { Ecd, Ecf };

namespace tables {

// "C" alphanumeric, "N" number with a decimal comma, "D" a date (a number of
// eight digits, DDMMYYYY, in the manuals).
// C text, N number, S number that may carry a minus sign, D date (DDMMYYYY).
enum class FieldType : std::uint8_t { C, N, S, D };

// How the manual's size reads: none given, the exact number of characters,
// a maximum, or one of two exact sizes ("CPF (11) CNPJ (14)").
enum class SizeRule : std::uint8_t { None, Exact, Max, ExactOneOf };

struct FieldSpec {
  std::string_view name;
  FieldType type = FieldType::C;
  SizeRule sizeRule = SizeRule::None;
  std::uint32_t size = 0;
  std::uint32_t otherSize = 0;  // ExactOneOf: the second size
  std::int8_t decimals = -1;    // -1: no decimals allowed (N) or not applicable
  bool required = false;
  std::string_view values;      // the value list, "|"-separated; empty: any value
  bool additional = false;      // present only where I020 declares it (ECD functional currency)
};

struct RecordSpec {
  std::string_view code;
  std::int8_t level = -1;        // 0 for 0000 and 9999, 1 for openings and closings; -1 unknown
  std::string_view parent;       // the record one level up; empty at levels 0 and 1
  std::uint8_t maxPerParent = 0; // 1: at most once under each parent record; 0: any number
  std::span<const FieldSpec> fields;  // REG first
  bool openFields = false;       // fields defined by the file itself (ECD I550, I555 by I510)
};

struct LayoutTable {
  SpedKind kind = SpedKind::Ecd;
  std::string_view version;     // "9.00", "0011"
  std::string_view basis;       // where the table came from, for the report
  std::string_view blockOrder;  // the blocks in file order, by their letter
  std::span<const RecordSpec> records;  // sorted by code
};

// Every table, ECD oldest first, then ECF oldest first.
std::span<const LayoutTable* const> layoutTables();

}  // namespace tables
}  // namespace apuracao::sped::check
