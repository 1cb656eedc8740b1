#include "sped/ecd/HistoryRecords.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Text.h"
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

// Without its leading and trailing blanks (spaces only: tabs are the cleaning's).
constexpr std::string_view unpadded(std::string_view text) { return db::trimmed(text, " "); }

// Appends `text` without "<" and ">", its line breaks as blanks, and its tabs
// as blanks or removed.
void appendCleaned(std::string& out, std::string_view text, bool tabsAsBlanks) {
  const auto special = [](char c) { return c == '<' || c == '>' || c == '\r' || c == '\n' || c == '\t'; };
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t run = pos;
    while (run < text.size() && !special(text[run])) ++run;
    out.append(text.data() + pos, run - pos);
    if (run == text.size()) return;
    const char c = text[run];
    if (c == '\r' || c == '\n' || (c == '\t' && tabsAsBlanks)) out.push_back(' ');
    pos = run + 1;
  }
}

// The first `count` characters of UTF-8 text.
std::string_view firstCharacters(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
    if (static_cast<unsigned char>(text[pos]) < 0x80)
      ++pos;
    else
      nextCodePoint(text, pos);
  }
  return text.substr(0, pos);
}

// DESCR_HIST of a description, into `out`: cut to 100 characters, line breaks
// turned into blanks, "<", ">" and tabs removed, and trimmed.
void describe(std::string& out, std::string_view description) {
  std::string cleaned;
  appendCleaned(cleaned, firstCharacters(description, 100), false);
  out.clear();
  out.append(unpadded(cleaned));
}

// The description composed from an entry item (history, document, entry
// complement, item complement), then as above. Buffers are kept between
// items: the stream makes one per item.
class ComposedDescription {
 public:
  std::string_view of(std::string_view history, std::string_view document, std::string_view entryComplement,
                      std::string_view itemComplement) {
    composed_.clear();
    composed_.append(unpadded(history));
    composed_.push_back(' ');
    composed_.append(unpadded(document));
    composed_.push_back(' ');
    complement_.clear();
    appendCleaned(complement_, entryComplement, true);
    composed_.append(unpadded(complement_));
    composed_.append(" - ");
    composed_.append(unpadded(itemComplement));
    cleaned_.clear();
    appendCleaned(cleaned_, firstCharacters(unpadded(composed_), 100), false);
    result_.clear();
    result_.append(unpadded(cleaned_));
    return result_;
  }

 private:
  std::string composed_;
  std::string complement_;
  std::string cleaned_;
  std::string result_;
};

// Distinct (code, description) pairs fed in code order: the descriptions of
// one code gather here and are written in description order (null first).
// Their texts are kept in a pool that outlives each code, so a stream of one
// line per item allocates nothing per line.
class HistoryLines {
 public:
  explicit HistoryLines(const EcdContext& context) : context_(context) {}

  void add(std::int64_t code, const std::optional<std::string_view>& description) {
    if (used_ > 0 && code != code_) flush();
    code_ = code;
    if (used_ == pool_.size()) pool_.emplace_back();
    Description& slot = pool_[used_++];
    slot.null = !description;
    slot.text.assign(description.value_or(std::string_view()));
  }

  void flush() {
    const auto begin = pool_.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(used_);
    if (used_ > 1) {
      std::sort(begin, end);
      used_ = static_cast<std::size_t>(std::unique(begin, end) - begin);
    }
    for (std::size_t i = 0; i < used_; ++i) {
      context_.writer.write("I075", code_, std::string_view(pool_[i].text));
      context_.progressEvery("I075", ++written_);
    }
    used_ = 0;
  }

 private:
  struct Description {
    bool null = false;
    std::string text;
    friend bool operator<(const Description& a, const Description& b) {
      return a.null != b.null ? a.null : a.text < b.text;
    }
    friend bool operator==(const Description& a, const Description& b) {
      return a.null == b.null && a.text == b.text;
    }
  };

  const EcdContext& context_;
  std::int64_t code_ = 0;
  std::vector<Description> pool_;
  std::size_t used_ = 0;
  std::int64_t written_ = 0;
};

struct History {
  std::int64_t code = 0;
  std::optional<std::string> description;  // as stored
  bool perItem = false;                     // ENVIA_NUM_LANC_ECD
};

// Every history (a small table), by ID_HISTORICO. In the layouts before item
// histories every history is sent once.
std::unordered_map<std::int64_t, History> readHistories(db::Connection& connection, bool itemHistories) {
  db::Query query(connection, "SELECT ID_HISTORICO, CODIGO_HISTORICO, DESCRICAO, ENVIA_NUM_LANC_ECD FROM HISTORICO");
  std::unordered_map<std::int64_t, History> histories;
  for (query.open(); !query.eof(); query.next()) {
    History history{query.integer(1), std::nullopt, itemHistories && query.integer(3) != 0};
    if (!query.isNull(2)) history.description.emplace(query.text(2));
    histories.emplace(query.integer(0), std::move(history));
  }
  return histories;
}

void setParameters(db::Query& query, const EcdContext& context) {
  query.setParam("empresa", context.company);
  query.setParam("inicio", context.initialDate);
  query.setParam("fim", context.finalDate);
  query.setParam("apuracao", context.assessmentId);
  context.branches.bind(query);
}

constexpr std::string_view kPeriodEntries = "l.CODIGO_EMPRESA = :empresa AND l.DATA BETWEEN :inicio AND :fim";
constexpr std::string_view kLateEntries =
    "l.ID_LANCAMENTO_CONTABIL IN (SELECT ID_LANCAMENTO_CONTABIL FROM LANCAMENTO_EXTEMPORANEO"
    " WHERE ID_APURACAO_CONTABIL = :apuracao)";

constexpr std::string_view kItemColumns =
    "SELECT i.ID_ITEM_LANCAMENTO, l.ID_HISTORICO, l.DOCUMENTO, l.COMPLEMENTO, i.COMPLEMENTO, i.ID_FILIAL";
enum ItemColumn { kItem, kHistory, kDocument, kEntryComplement, kItemComplement, kBranch };
constexpr std::string_view kPerItem =
    "l.ID_HISTORICO IN (SELECT ID_HISTORICO FROM HISTORICO WHERE ENVIA_NUM_LANC_ECD <> 0)";
constexpr std::string_view kItemsOfEntries =
    "  FROM LANCAMENTO_CONTABIL l"
    "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL";

// What the histories' lines need to know of the entries before the items are
// read: which histories sent once (without ENVIA_NUM_LANC_ECD) are used with
// an item in the selected branches, and where the items of the period lie.
// One pass over the period's entries, not their items: an entry's items are
// looked at only to settle a history not yet known to be used.
struct EntrySurvey {
  std::unordered_set<std::int64_t> standardUsed;  // ID_HISTORICO
  std::int64_t entries = 0;                       // of the period
  std::int64_t firstEntry = 0;
  std::int64_t lastEntry = 0;
};

EntrySurvey surveyEntries(const EcdContext& context, const std::unordered_map<std::int64_t, History>& histories) {
  EntrySurvey survey;
  db::Query inBranches(context.connection,
                       "SELECT 1 FROM ITEM_LANCAMENTO_CONTABIL i WHERE i.ID_LANCAMENTO_CONTABIL = :lancamento AND " +
                           context.branches.sqlCondition("i.ID_FILIAL") + " LIMIT 1");
  context.branches.bind(inBranches);
  const auto read = [&](std::string_view entries, bool period) {
    db::Query query(context.connection, "SELECT l.ID_LANCAMENTO_CONTABIL, l.ID_HISTORICO FROM LANCAMENTO_CONTABIL l"
                                        " WHERE " + std::string(entries));
    setParameters(query, context);
    for (query.open(); !query.eof(); query.next()) {
      const std::int64_t entry = query.integer(0);
      if (period) {
        survey.firstEntry = survey.entries == 0 ? entry : std::min(survey.firstEntry, entry);
        survey.lastEntry = survey.entries == 0 ? entry : std::max(survey.lastEntry, entry);
        ++survey.entries;
      }
      if (query.isNull(1)) continue;
      const std::int64_t id = query.integer(1);
      const auto history = histories.find(id);
      if (history == histories.end() || history->second.perItem || survey.standardUsed.contains(id)) continue;
      inBranches.setParam("lancamento", entry);
      if (!inBranches.scalar().isNull()) survey.standardUsed.insert(id);
    }
  };
  read(kPeriodEntries, true);
  if (context.layout.lateEntries) read(kLateEntries, false);
  return survey;
}

// The lines of the histories sent once that the entries use, by code.
std::vector<std::pair<std::int64_t, std::optional<std::string>>> standardLines(
    const std::unordered_map<std::int64_t, History>& histories, const EntrySurvey& survey) {
  std::vector<std::pair<std::int64_t, std::optional<std::string>>> lines;
  std::string text;
  for (const std::int64_t id : survey.standardUsed) {
    const History& history = histories.at(id);
    std::optional<std::string> description;
    if (history.description) {
      describe(text, *history.description);
      description = text;
    }
    lines.emplace_back(history.code, std::move(description));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The period's items of the histories sent per item, in item order. Where the
// period's entries lie close together in their numbering, so do their items
// (both are numbered as they are posted): the items table is then read in its
// own order over the range their items take, which needs no sort; otherwise
// the period's entries are read and their items sorted. Empty without entries.
std::string periodItemsSql(const EcdContext& context, const EntrySurvey& survey, std::int64_t& first,
                           std::int64_t& last) {
  if (survey.entries == 0) return {};
  const std::string sorted = std::string(kItemColumns) + std::string(kItemsOfEntries) + " WHERE " +
                             std::string(kPeriodEntries) + " AND " + std::string(kPerItem) +
                             " ORDER BY i.ID_ITEM_LANCAMENTO";
  // A read in item order costs a fraction of a sort per row; past a few
  // unrelated rows per item (other companies, other years) the sort wins. An
  // engine that plans the join itself is left to sort.
  constexpr std::int64_t kRowsPerEntry = 4;
  if (!context.connection.dialect().keepsWrittenJoinOrder() ||
      survey.lastEntry - survey.firstEntry >= kRowsPerEntry * survey.entries)
    return sorted;
  db::Query range(context.connection,
                  "SELECT MIN(ID_ITEM_LANCAMENTO), MAX(ID_ITEM_LANCAMENTO) FROM ITEM_LANCAMENTO_CONTABIL"
                  " WHERE ID_LANCAMENTO_CONTABIL BETWEEN :primeiro AND :ultimo");
  range.setParam("primeiro", survey.firstEntry);
  range.setParam("ultimo", survey.lastEntry);
  range.open();
  if (range.isNull(0)) return {};
  first = range.integer(0);
  last = range.integer(1);
  return std::string(kItemColumns) +
         "  FROM ITEM_LANCAMENTO_CONTABIL i CROSS JOIN LANCAMENTO_CONTABIL l"
         " WHERE l.ID_LANCAMENTO_CONTABIL = i.ID_LANCAMENTO_CONTABIL"
         "   AND i.ID_ITEM_LANCAMENTO BETWEEN :primeiro AND :ultimo AND " + std::string(kPeriodEntries) +
         " AND " + std::string(kPerItem) + " ORDER BY i.ID_ITEM_LANCAMENTO";
}

}  // namespace

void writeI075(const EcdContext& context) {
  if (!context.bookType.writesHistories()) return;
  const EcdLayout& layout = context.layout;
  // The items of the period and, where the layout takes them, those of the
  // assessment's late entries, in the selected branches. A history without
  // ENVIA_NUM_LANC_ECD (every history, in the layouts before item histories)
  // gives one line per history (few, found first); one with it, a line per
  // item, streamed in item order and merged with the first by code. The
  // description rules run here rather than as SQL string functions, which
  // cost more than the scan.
  const std::unordered_map<std::int64_t, History> histories =
      readHistories(context.connection, layout.itemHistories);
  const EntrySurvey survey = surveyEntries(context, histories);
  const auto standard = standardLines(histories, survey);

  std::int64_t first = 0;
  std::int64_t last = 0;
  const std::string periodSql = layout.itemHistories ? periodItemsSql(context, survey, first, last) : "";
  std::optional<db::Query> period;
  if (!periodSql.empty()) {
    period.emplace(context.connection, periodSql);
    setParameters(*period, context);
    period->setParam("primeiro", first);
    period->setParam("ultimo", last);
    period->open();
  }
  db::Query late(context.connection, std::string(kItemColumns) + std::string(kItemsOfEntries) + " WHERE " +
                                         std::string(kLateEntries) + " AND " + std::string(kPerItem) +
                                         " ORDER BY i.ID_ITEM_LANCAMENTO");
  setParameters(late, context);
  if (layout.itemHistories && layout.lateEntries) late.open();

  HistoryLines lines(context);
  ComposedDescription composed;
  auto next = standard.begin();
  const auto periodLeft = [&period] { return period && !period->eof(); };
  while (periodLeft() || !late.eof()) {
    const bool fromLate = !periodLeft() || (!late.eof() && late.integer(kItem) < period->integer(kItem));
    db::Query& row = fromLate ? late : *period;
    if (context.branches.contains(row.integer(kBranch))) {
      const std::int64_t item = row.integer(kItem);
      for (; next != standard.end() && next->first <= item; ++next) lines.add(next->first, next->second);
      const History& history = histories.at(row.integer(kHistory));
      const std::string_view description = history.description ? std::string_view(*history.description) : "";
      lines.add(item, composed.of(description, row.text(kDocument), row.text(kEntryComplement),
                                  row.text(kItemComplement)));
    }
    row.next();
  }
  for (; next != standard.end(); ++next) lines.add(next->first, next->second);
  lines.flush();
  context.progress("I075");
}

}  // namespace apuracao::sped::ecd
