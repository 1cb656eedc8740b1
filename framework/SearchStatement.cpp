#include "framework/SearchStatement.h"

#include <algorithm>

#include "platform/db/Text.h"

namespace apuracao::framework {
namespace {

std::string trimmed(std::string_view text) { return std::string(db::trimmed(text)); }

std::string condition(std::string_view column, SearchCase textCase, SearchComparison comparison) {
  std::string c = quotedIdentifier(column);
  std::string p = ":" + std::string(kSearchParam);
  // A letter case or a piece of text needs the column as text: a number or a
  // date column is compared by its text form (PostgreSQL has no UPPER or SUBSTR
  // of a number or a date; SQLite converts on its own).
  const std::string text = "CAST(" + c + " AS VARCHAR)";
  if (textCase == SearchCase::Upper) {
    c = "UPPER(" + text + ")";
    p = "UPPER(" + p + ")";
  } else if (textCase == SearchCase::Lower) {
    c = "LOWER(" + text + ")";
    p = "LOWER(" + p + ")";
  }
  const std::string& piece = textCase == SearchCase::Identical ? text : c;
  // Pattern matches compare pieces of the text, so that a "%" or "_" typed is
  // looked for as it is and "Idêntico" stays case-sensitive. The text holds the
  // typed one when removing it changes the text (any text holds a blank one).
  switch (comparison) {
    case SearchComparison::StartsWith: return "SUBSTR(" + piece + ", 1, LENGTH(" + p + ")) = " + p;
    case SearchComparison::EndsWith:
      return "SUBSTR(" + piece + ", LENGTH(" + piece + ") - LENGTH(" + p + ") + 1) = " + p;
    case SearchComparison::Contains:
      return "(REPLACE(" + piece + ", " + p + ", '') <> " + piece + " OR (LENGTH(" + p + ") = 0 AND " + piece +
             " IS NOT NULL))";
    case SearchComparison::Equal: return c + " = " + p;
    case SearchComparison::Less: return c + " < " + p;
    case SearchComparison::LessOrEqual: return c + " <= " + p;
    case SearchComparison::Greater: return c + " > " + p;
    case SearchComparison::GreaterOrEqual: return c + " >= " + p;
    case SearchComparison::NotEqual: return c + " <> " + p;
  }
  return c + " = " + p;
}

// Nulls first, where SQLite puts them; PostgreSQL would put them last.
std::string orderClause(std::string_view column) {
  return "ORDER BY " + quotedIdentifier(column) + " NULLS FIRST";
}

}  // namespace

std::string quotedIdentifier(std::string_view name) {
  std::string identifier = trimmed(name);
  // A plain upper-case name is one written without quotes, which PostgreSQL
  // keeps in lower case; SQLite matches either case.
  const auto upper = [](char ch) { return ch >= 'A' && ch <= 'Z'; };
  const auto word = [&](char ch) { return upper(ch) || ch == '_' || (ch >= '0' && ch <= '9'); };
  const bool plain = !identifier.empty() && (upper(identifier.front()) || identifier.front() == '_') &&
                     std::ranges::all_of(identifier, word);
  if (plain)
    for (char& ch : identifier)
      if (upper(ch)) ch = static_cast<char>(ch - 'A' + 'a');
  std::string out = "\"";
  for (char ch : identifier) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

std::optional<std::size_t> lastLineHolding(const db::SqlLines& sql, std::string_view text) {
  for (std::size_t i = sql.count(); i-- > 0;)
    if (sql[i].find(text) != std::string::npos) return i;
  return std::nullopt;
}

db::SqlLines searchStatement(std::string_view callerSql, std::string_view orderField) {
  db::SqlLines sql;
  sql.add("SELECT * FROM (");
  sql.add(std::string(callerSql));
  sql.add(") PESQUISA");
  sql.add(std::string(kWhereMarker));
  sql.add(std::string(kOrderByMarker));
  if (!trimmed(orderField).empty()) sql.add(orderClause(orderField));
  return sql;
}

void setSearchCondition(db::SqlLines& sql, std::string_view column, SearchCase textCase,
                        SearchComparison comparison) {
  const auto where = lastLineHolding(sql, kWhereMarker);
  const auto orderBy = lastLineHolding(sql, kOrderByMarker);
  if (!where || !orderBy || *orderBy < *where) return;
  for (std::size_t n = *orderBy - *where; n > 0; --n) sql.remove(*where);
  sql.insert(*where, std::string(kWhereMarker));
  sql.insert(*where + 1, "WHERE " + condition(column, textCase, comparison));
}

void setSearchOrder(db::SqlLines& sql, std::string_view column) {
  const auto orderBy = lastLineHolding(sql, kOrderByMarker);
  if (!orderBy) return;
  while (sql.count() > *orderBy) sql.remove(sql.count() - 1);
  sql.add(std::string(kOrderByMarker));
  sql.add(orderClause(column));
}

}  // namespace apuracao::framework
