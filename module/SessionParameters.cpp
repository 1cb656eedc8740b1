/*
 * Hands the host's marked session rows over once and reads a language number out of a parameter.
 * consumeSessionParameters reads the marked rows, turns each into a line through withoutMarker (a
 * name '*BDE*LANGUAGE' gives 'LANGUAGE=...'), then deletes exactly the rows it read. Reading and
 * deleting share one transaction.
 */
#include "module/SessionParameters.h"

#include <charconv>
#include <cstdint>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace apuracao::module {
namespace {

std::string withoutMarker(std::string name) {
  // The search resumes where the marker was cut, past the text already kept: '*BDE*A*BDE*B' loses
  // both markers and gives 'AB'.
  for (auto at = name.find(kSessionMarker); at != std::string::npos; at = name.find(kSessionMarker, at))
    name.erase(at, kSessionMarker.size());
  return name;
}

}  // namespace

std::vector<std::string> consumeSessionParameters(db::Connection& connection) {
  db::Transaction transaction(connection);
  std::vector<std::string> lines;
  std::vector<std::int64_t> rows;
  {
    // SUBSTR instead of LIKE: SQLite's LIKE ignores the letter case, the host's marker does not.
    db::Query query(connection,
                    "SELECT ROWID, NAME, C_VALUE FROM KORVA_SESSION"
                    " WHERE SUBSTR(NAME, 1, 5) = '*BDE*' ORDER BY N_VALUE, ROWID");
    for (query.open(); !query.eof(); query.next()) {
      rows.push_back(query.field(0).asInt());
      lines.push_back(withoutMarker(query.field(1).asText()) + "=" + query.field(2).asText());
    }
  }
  // Only the rows read go: a row the host adds meanwhile waits for the next hand-over.
  db::Query remove(connection, "DELETE FROM KORVA_SESSION WHERE ROWID = :linha");
  for (std::int64_t row : rows) {
    remove.setParam("linha", row);
    remove.execute();
  }
  // Reading and deleting commit together here; a failure before this line never reaches the
  // commit.
  transaction.commit();
  return lines;
}

int languageOf(const std::optional<std::string>& parameter) {
  if (!parameter) return 1;
  std::string_view text = *parameter;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int language = 0;
  // After trimming and one '+', from_chars must use up the whole rest: ' 2\r' gives 2, while '2a',
  // an out-of-range number or a lone '+' gives 1.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), language);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 1;
  return language;
}

}  // namespace apuracao::module
