/*
 * Turns statements and schema scripts written in the shared SQL subset into PostgreSQL's text, and
 * supplies each engine's fixed fragments; for SQLite every text passes through unchanged. The
 * statement rewriter makes one pass and copies quoted runs and comments as they stand, so a colon
 * or USER inside them is never rewritten. Outside them it numbers ':name' parameters and renames
 * USER() calls. The schema rewriter walks whole words, renaming type names from a fixed table and
 * dropping WITHOUT ROWID after a closing parenthesis.
 */
#include "platform/db/Dialect.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/db/Connection.h"

namespace apuracao::db {
namespace {

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Length of a quoted run starting at `at` (the quote included), to the closing quote.
std::size_t quotedLength(std::string_view sql, std::size_t at) {
  // A doubled quote stands for the quote itself, so 'it''s' measures 7 from its opening quote; an
  // unclosed quote runs to the end of the text, which the caller then copies unchanged.
  const char quote = sql[at];
  std::size_t i = at + 1;
  while (i < sql.size()) {
    if (sql[i] == quote) {
      if (i + 1 < sql.size() && sql[i + 1] == quote) {
        i += 2;  // doubled quote inside
        continue;
      }
      return i + 1 - at;
    }
    ++i;
  }
  return sql.size() - at;
}

std::size_t commentLength(std::string_view sql, std::size_t at) {
  if (sql.substr(at, 2) == "--") {
    const auto end = sql.find('\n', at);
    return (end == std::string_view::npos ? sql.size() : end) - at;
  }
  const auto end = sql.find("*/", at + 2);
  return (end == std::string_view::npos ? sql.size() : end + 2) - at;
}

// "USER()" as a call, not part of a longer name: the session user's function.
bool isUserCall(std::string_view sql, std::size_t at) {
  // A name character or '.' before the match means USER is the tail of a longer or qualified name,
  // as in MYUSER() or t.USER(), which stay as written.
  if (at > 0 && (isNameChar(sql[at - 1]) || sql[at - 1] == '.')) return false;
  if (upperName(sql.substr(at, 4)) != "USER") return false;
  // Only spaces may separate USER from its parentheses: 'USER ( )' matches, while 'USERS()' fails
  // because 'S' is neither a space nor '('.
  std::size_t i = at + 4;
  while (i < sql.size() && sql[i] == ' ') ++i;
  if (i >= sql.size() || sql[i] != '(') return false;
  ++i;
  while (i < sql.size() && sql[i] == ' ') ++i;
  return i < sql.size() && sql[i] == ')';
}

// A name already in parameters, whether found earlier in this text or present on entry, reuses its
// number: ':x = :X OR :y' on an empty list gives '$1 = $1 OR $2' with parameters X and Y.
std::string postgresqlText(std::string_view sql, std::vector<std::string>& parameters) {
  std::string out;
  out.reserve(sql.size() + 16);
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      const auto n = quotedLength(sql, i);
      out.append(sql.substr(i, n));
      i += n;
    } else if ((c == '-' && sql.substr(i, 2) == "--") || (c == '/' && sql.substr(i, 2) == "/*")) {
      const auto n = commentLength(sql, i);
      out.append(sql.substr(i, n));
      i += n;
    } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
      out.append("::");  // a cast
      i += 2;
    } else if (c == ':' && i + 1 < sql.size() && isNameChar(sql[i + 1])) {
      std::size_t end = i + 1;
      while (end < sql.size() && isNameChar(sql[end])) ++end;
      const std::string name = upperName(sql.substr(i + 1, end - i - 1));
      auto found = std::find(parameters.begin(), parameters.end(), name);
      if (found == parameters.end()) {
        parameters.push_back(name);
        found = parameters.end() - 1;
      }
      out += '$';
      out += std::to_string(found - parameters.begin() + 1);
      i = end;
    } else if ((c == 'U' || c == 'u') && isUserCall(sql, i)) {
      out += "USUARIO_SESSAO";
      // Only the four letters are replaced; the parentheses after them are copied by the default
      // branch, giving 'USUARIO_SESSAO()'.
      i += 4;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// The shared scripts' type names as PostgreSQL spells them; "WITHOUT ROWID" is the embedded
// engine's alone. Whole words only, case as written.
std::string postgresqlSchemaText(std::string_view script) {
  struct Rename {
    std::string_view from;
    std::string_view to;
  };
  // Names match whole and case-sensitively, so 'integer' or 'MY_INTEGER' stay as written, and
  // 'VARCHAR2' is one word because digits are name characters.
  static constexpr std::array<Rename, 5> kRenames = {{{"VARCHAR2", "VARCHAR"},
                                                      {"NUMBER", "NUMERIC"},
                                                      {"INTEGER", "BIGINT"},
                                                      {"BLOB", "BYTEA"},
                                                      {"TIMESTAMP", "TIMESTAMP(0)"}}};
  constexpr std::string_view kWithoutRowid = "WITHOUT ROWID";
  std::string out;
  out.reserve(script.size() + script.size() / 8);
  std::size_t i = 0;
  while (i < script.size()) {
    if (!isNameChar(script[i])) {
      out += script[i];
      // Dropped only right after ')' with only whitespace between, in upper case with one space
      // and no name character following; that whitespace goes too, so ')  WITHOUT ROWID;' becomes
      // ');'.
      if (script[i] == ')') {
        std::size_t next = i + 1;
        while (next < script.size() && std::isspace(static_cast<unsigned char>(script[next])) != 0) ++next;
        if (script.substr(next, kWithoutRowid.size()) == kWithoutRowid &&
            (next + kWithoutRowid.size() == script.size() || !isNameChar(script[next + kWithoutRowid.size()]))) {
          i = next + kWithoutRowid.size();
          continue;
        }
      }
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < script.size() && isNameChar(script[end])) ++end;
    const std::string_view word = script.substr(i, end - i);
    const auto* rename = std::find_if(kRenames.begin(), kRenames.end(),
                                      [word](const Rename& r) { return r.from == word; });
    if (rename == kRenames.end()) {
      out.append(word);
    } else if (word == "TIMESTAMP") {
      // A precision written in the script stays as it is.
      std::size_t next = end;
      while (next < script.size() && std::isspace(static_cast<unsigned char>(script[next])) != 0) ++next;
      // 'TIMESTAMP(3)' or 'TIMESTAMP (3)' keeps its precision; a bare TIMESTAMP becomes
      // TIMESTAMP(0).
      out.append(next < script.size() && script[next] == '(' ? word : rename->to);
    } else {
      out.append(rename->to);
    }
    i = end;
  }
  return out;
}

}  // namespace

std::string_view Dialect::name() const { return engine_ == Engine::Sqlite ? "SQLite" : "PostgreSQL"; }

std::string Dialect::statementText(std::string_view sql, std::vector<std::string>& parameters) const {
  if (engine_ == Engine::Sqlite) return std::string(sql);
  return postgresqlText(sql, parameters);
}

std::string_view Dialect::beginWrite() const {
  return engine_ == Engine::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN ISOLATION LEVEL READ COMMITTED";
}

std::string_view Dialect::beginRead() const {
  return engine_ == Engine::Sqlite ? "BEGIN DEFERRED" : "BEGIN ISOLATION LEVEL REPEATABLE READ";
}

std::string Dialect::schemaText(std::string_view script) const {
  if (engine_ == Engine::Sqlite) return std::string(script);
  return postgresqlSchemaText(script);
}

std::string_view Dialect::tableCount() const {
  return engine_ == Engine::Sqlite
             ? "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = :name"
             : "SELECT COUNT(*) FROM information_schema.tables"
               " WHERE table_schema = current_schema() AND UPPER(table_name) = UPPER(:name)";
}

const Dialect& sqliteDialect() {
  static constexpr Dialect kDialect(Engine::Sqlite);
  return kDialect;
}

const Dialect& postgresqlDialect() {
  static constexpr Dialect kDialect(Engine::Postgresql);
  return kDialect;
}

bool isPostgresqlTarget(std::string_view target) {
  if (target.starts_with("postgresql://") || target.starts_with("postgres://")) return true;
  // A libpq key=value string names at least one of these keys.
  constexpr std::array<std::string_view, 6> kKeys = {"host=", "hostaddr=", "dbname=", "user=", "port=", "service="};
  if (target.find('=') == std::string_view::npos) return false;
  return std::any_of(kKeys.begin(), kKeys.end(), [target](std::string_view key) {
    const auto at = target.find(key);
    // A key counts only at the start or right after a space: 'host=db dbname=erp' matches, while
    // 'mydbname=x' does not, its 'dbname=' following a 'y'.
    return at == 0 || (at != std::string_view::npos && target[at - 1] == ' ');
  });
}

}  // namespace apuracao::db
