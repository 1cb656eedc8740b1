// The search dialog's statement: the caller's statement wrapped so that a
// condition and an ordering can be put in and replaced, each after its marker
// line:
//
//   SELECT * FROM (
//   <the caller's statement>
//   ) PESQUISA
//   /* Clausula WHERE */
//   WHERE <condition>            (after a search)
//   /* Clausula ORDER BY */
//   ORDER BY "<column>" NULLS FIRST  (when an order column is given or a title was clicked)
//
// The typed text never becomes statement text: the condition compares the
// column with the parameter :PESQUISA_GLOBAL, and the column is quoted as an
// identifier (the dialog only passes names of the result's own columns).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/SqlLines.h"

namespace apuracao::framework {

inline constexpr std::string_view kWhereMarker = "/* Clausula WHERE */";
inline constexpr std::string_view kOrderByMarker = "/* Clausula ORDER BY */";
inline constexpr std::string_view kSearchParam = "PESQUISA_GLOBAL";

enum class SearchCase { Upper, Lower, Identical };

// In the order of the dialog's comparison list: "Iniciado", "Finalizado",
// "Contendo", "=", "<", "<=", ">", ">=", "<>".
enum class SearchComparison { StartsWith, EndsWith, Contains, Equal, Less, LessOrEqual, Greater, GreaterOrEqual, NotEqual };

// The column name as an SQL identifier in double quotes (inner quotes doubled);
// a plain upper-case name in lower case, as PostgreSQL keeps an unquoted one.
std::string quotedIdentifier(std::string_view name);

db::SqlLines searchStatement(std::string_view callerSql, std::string_view orderField);

// Puts the condition in place of an earlier one (the ORDER BY marker and what
// follows it stay).
void setSearchCondition(db::SqlLines& sql, std::string_view column, SearchCase textCase,
                        SearchComparison comparison);

// Puts the ordering in place of an earlier one; the condition stays.
void setSearchOrder(db::SqlLines& sql, std::string_view column);

// Index of the last line holding `text`, or nothing.
std::optional<std::size_t> lastLineHolding(const db::SqlLines& sql, std::string_view text);

}  // namespace apuracao::framework
