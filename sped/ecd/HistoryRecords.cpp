#include "sped/ecd/HistoryRecords.h"

#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/Query.h"
#include "sped/Utf8.h"

namespace apuracao::sped::ecd {

std::string composedHistorySql(bool cleanEntryComplement) {
  // The control characters stand in the literals themselves: the engines name
  // the function that makes one differently (CHAR, CHR).
  const std::string complement =
      cleanEntryComplement ? "REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(l.COMPLEMENTO, ''), '<', ''), '>', ''),"
                             " '\r', ' '), '\n', ' '), '\t', ' ')"
                           : "COALESCE(l.COMPLEMENTO, '')";
  return "TRIM(TRIM(COALESCE(h.DESCRICAO, '')) || ' ' || TRIM(COALESCE(l.DOCUMENTO, '')) || ' ' || TRIM(" + complement +
         ") || ' - ' || TRIM(COALESCE(i.COMPLEMENTO, '')))";
}

namespace {

// The text without "<" and ">", its line breaks as blanks, and its tabs
// as blanks or removed.
std::string cleaned(std::string_view text, bool tabsAsBlanks) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<':
      case '>': break;
      case '\r':
      case '\n': out.push_back(' '); break;
      case '\t':
        if (tabsAsBlanks) out.push_back(' ');
        break;
      default: out.push_back(c);
    }
  }
  return out;
}

// The first `count` characters of UTF-8 text.
std::string_view firstCharacters(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count && pos < text.size(); ++n) nextCodePoint(text, pos);
  return text.substr(0, pos);
}

// DESCR_HIST of a description: cut to 100 characters, line breaks turned
// into blanks, "<", ">" and tabs removed, and trimmed. Null stays null.
std::optional<std::string> historyDescription(const db::Value& description) {
  if (description.isNull()) return std::nullopt;
  return trimBlanks(cleaned(firstCharacters(description.asText(), 100), false));
}

// The description composed from an entry item (history, document, entry
// complement, item complement), then as above.
std::optional<std::string> composedDescription(const db::Query& row) {
  const std::string complement = cleaned(row.field(3).asText(), true);
  return historyDescription(trimBlanks(trimBlanks(row.field(1).asText()) + " " + trimBlanks(row.field(2).asText()) +
                                       " " + trimBlanks(complement) + " - " + trimBlanks(row.field(4).asText())));
}

// Distinct (code, description) pairs fed in code order: the descriptions of
// one code gather here and are written in description order (null first).
class HistoryLines {
 public:
  explicit HistoryLines(const EcdContext& context) : context_(context) {}
  void add(std::int64_t code, std::optional<std::string> description) {
    if (!descriptions_.empty() && code != code_) flush();
    code_ = code;
    descriptions_.insert(std::move(description));
  }
  void flush() {
    for (const auto& description : descriptions_) {
      context_.writer.write("I075", code_, description.value_or(std::string()));
      context_.progressEvery("I075", ++written_);
    }
    descriptions_.clear();
  }

 private:
  const EcdContext& context_;
  std::int64_t code_ = 0;
  std::set<std::optional<std::string>> descriptions_;
  std::int64_t written_ = 0;
};

void setParameters(db::Query& query, const EcdContext& context) {
  query.setParam("empresa", context.company);
  query.setParam("inicio", context.initialDate);
  query.setParam("fim", context.finalDate);
  query.setParam("lista", lists::kBranches);
  query.setParam("apuracao", context.assessmentId);
}

}  // namespace

void writeI075(const EcdContext& context) {
  if (!context.bookType.writesHistories()) return;
  const EcdLayout& layout = context.layout;
  // The items of the period and, where the layout takes them, those of the
  // assessment's late entries, in the selected branches. A history without
  // ENVIA_NUM_LANC_ECD (every history, in the layouts before item histories)
  // gives one line per history (few, read first); one with it, a line per
  // item, streamed in item order and merged with the first by code. The
  // description rules run here rather than as SQL string functions, which
  // cost more than the scan.
  const auto items = [&layout](std::string_view columns, std::string_view history) {
    const std::string from = std::string("SELECT ") + std::string(columns) +
                             "  FROM LANCAMENTO_CONTABIL l"
                             "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                             "  JOIN HISTORICO h ON h.ID_HISTORICO = l.ID_HISTORICO";
    const std::string where = std::string(" AND ") + std::string(history) +
                              " AND COALESCE(i.ID_FILIAL, 0) IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)";
    const std::string period = from + " WHERE l.CODIGO_EMPRESA = :empresa AND l.DATA BETWEEN :inicio AND :fim" + where;
    if (!layout.lateEntries) return period;
    return period + " UNION ALL " + from +
           "  JOIN LANCAMENTO_EXTEMPORANEO x ON x.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
           " WHERE x.ID_APURACAO_CONTABIL = :apuracao" + where;
  };
  std::vector<std::pair<std::int64_t, std::optional<std::string>>> standard;
  {
    db::Query query(context.connection,
                    "SELECT DISTINCT CODIGO_HISTORICO, DESCRICAO FROM HISTORICO WHERE ID_HISTORICO IN (" +
                        items("h.ID_HISTORICO", layout.itemHistories ? "h.ENVIA_NUM_LANC_ECD = 0" : "1 = 1") +
                        ") ORDER BY 1");
    setParameters(query, context);
    for (query.open(); !query.eof(); query.next())
      standard.emplace_back(query.field(0).asInt(), historyDescription(query.field(1)));
  }
  HistoryLines lines(context);
  if (!layout.itemHistories) {
    for (auto& [code, description] : standard) lines.add(code, std::move(description));
    lines.flush();
    context.progress("I075");
    return;
  }
  db::Query query(context.connection,
                  items("i.ID_ITEM_LANCAMENTO, h.DESCRICAO, l.DOCUMENTO, l.COMPLEMENTO, i.COMPLEMENTO",
                        "h.ENVIA_NUM_LANC_ECD <> 0") +
                      " ORDER BY 1");
  setParameters(query, context);
  auto next = standard.begin();
  for (query.open(); !query.eof(); query.next()) {
    const std::int64_t item = query.field(0).asInt();
    for (; next != standard.end() && next->first <= item; ++next) lines.add(next->first, std::move(next->second));
    lines.add(item, composedDescription(query));
  }
  for (; next != standard.end(); ++next) lines.add(next->first, std::move(next->second));
  lines.flush();
  context.progress("I075");
}

}  // namespace apuracao::sped::ecd
