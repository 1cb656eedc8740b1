#include "platform/db/Dialect.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <regex>

#include "platform/db/Connection.h"

namespace apuracao::db {
namespace {

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Length of a quoted run starting at `at` (the quote included), to the closing quote.
std::size_t quotedLength(std::string_view sql, std::size_t at) {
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
  if (at > 0 && (isNameChar(sql[at - 1]) || sql[at - 1] == '.')) return false;
  if (upperName(sql.substr(at, 4)) != "USER") return false;
  std::size_t i = at + 4;
  while (i < sql.size() && sql[i] == ' ') ++i;
  if (i >= sql.size() || sql[i] != '(') return false;
  ++i;
  while (i < sql.size() && sql[i] == ' ') ++i;
  return i < sql.size() && sql[i] == ')';
}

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
      i += 4;
    } else {
      out += c;
      ++i;
    }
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
  std::string text(script);
  if (engine_ == Engine::Sqlite) return text;
  struct Rename {
    std::regex from;
    const char* to;
  };
  static const Rename kRenames[] = {
      {std::regex(R"(\bVARCHAR2\b)"), "VARCHAR"},
      {std::regex(R"(\bNUMBER\b)"), "NUMERIC"},
      {std::regex(R"(\bINTEGER\b)"), "BIGINT"},
      {std::regex(R"(\bBLOB\b)"), "BYTEA"},
      {std::regex(R"(\bTIMESTAMP\b(?!\s*\())"), "TIMESTAMP(0)"},
      {std::regex(R"(\)\s*WITHOUT ROWID)"), ")"},
  };
  for (const Rename& rename : kRenames) text = std::regex_replace(text, rename.from, rename.to);
  return text;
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
    return at == 0 || (at != std::string_view::npos && target[at - 1] == ' ');
  });
}

}  // namespace apuracao::db
