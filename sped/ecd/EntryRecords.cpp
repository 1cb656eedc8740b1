#include "sped/ecd/EntryRecords.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/Query.h"

namespace apuracao::sped::ecd {
namespace {

// The columns both streams read, in this order, and the order they come in.
constexpr std::string_view kColumns =
    "SELECT l.ID_LANCAMENTO_CONTABIL, l.DATA, l.DOCUMENTO, l.ORIGEM, l.ID_HISTORICO, i.ID_ITEM_LANCAMENTO,"
    "       i.CODIGO_CONTA_CONTABIL, i.ID_FILIAL, i.CODIGO_OBJETO_CUSTO, i.VALOR, i.TIPO";
enum Column { kEntry, kDate, kDocument, kOrigin, kHistory, kItem, kAccount, kBranch, kCostCentre, kValue, kType };
constexpr std::string_view kEntryOrder =
    " ORDER BY l.DATA, l.DOCUMENTO NULLS FIRST, l.ID_LANCAMENTO_CONTABIL, i.ID_ITEM_LANCAMENTO";

// COD_HIST_PAD of an entry's items: the history's code, or, for a history
// sent per item (ENVIA_NUM_LANC_ECD) and for an entry without one, the item's
// own identifier; in the layouts before item histories always the history's
// code, empty without one.
using HistoryCodes = std::unordered_map<std::int64_t, std::optional<std::int64_t>>;

HistoryCodes historyCodes(db::Connection& connection, bool itemHistories) {
  db::Query query(connection, "SELECT ID_HISTORICO, CODIGO_HISTORICO, ENVIA_NUM_LANC_ECD FROM HISTORICO");
  HistoryCodes codes;
  for (query.open(); !query.eof(); query.next()) {
    const bool perItem = itemHistories && query.integer(2) != 0;
    codes.emplace(query.integer(0), perItem ? std::nullopt : std::optional(query.integer(1)));
  }
  return codes;
}

// HIST of the items of an entry that is a late entry of any assessment: its
// reason (empty when it has none). Only the entries this run can meet.
using LateReasons = std::unordered_map<std::int64_t, std::string>;

LateReasons lateReasons(const EcdContext& context) {
  db::Query query(context.connection,
                  "SELECT x.ID_LANCAMENTO_CONTABIL, x.MOTIVO FROM LANCAMENTO_EXTEMPORANEO x"
                  "  JOIN LANCAMENTO_CONTABIL l ON l.ID_LANCAMENTO_CONTABIL = x.ID_LANCAMENTO_CONTABIL"
                  " WHERE (l.CODIGO_EMPRESA = :empresa AND l.DATA BETWEEN :inicio AND :fim)"
                  "    OR x.ID_APURACAO_CONTABIL = :apuracao");
  query.setParam("empresa", context.company);
  query.setParam("inicio", context.initialDate);
  query.setParam("fim", context.finalDate);
  query.setParam("apuracao", context.assessmentId);
  LateReasons reasons;
  for (query.open(); !query.eof(); query.next()) reasons.emplace(query.integer(0), std::string(query.text(1)));
  return reasons;
}

struct Item {
  std::int64_t id = 0;
  const Account* account = nullptr;  // set when the account passes the level rule: an I250 line
  std::optional<std::int64_t> costCentre;
  db::Decimal value;
  std::string type;
};

struct Entry {
  std::int64_t id = 0;
  bool late = false;
  db::Date date;
  std::optional<std::string> document;  // the order's second key
  char origin = 'N';
  std::optional<std::int64_t> historyCode;
  const std::string* reason = nullptr;  // a late entry's reason; none: a single blank
  db::Decimal debits;
  std::vector<Item> items;  // in the selected branches only
};

// Whether `a` comes before `b` in the stream's order: date, document (none
// first), the period's entries before the late ones, entry.
bool comesBefore(const Entry& a, const Entry& b) {
  if (a.date != b.date) return a.date < b.date;
  if (a.document != b.document) return !a.document || (b.document && *a.document < *b.document);
  if (a.late != b.late) return b.late;
  return a.id < b.id;
}

// An item's amount as the ERP keeps it (VALOR NUMBER(15,2)): anything else in
// the column is named with its entry and account, never written as it came.
db::Decimal itemValue(const db::Query& row, std::int64_t entry, const AccountChart& chart) {
  const auto outOfRange = [&](const std::string& what) {
    const std::int64_t id = row.integer(kAccount);
    const auto index = chart.indexOf(id);
    return std::runtime_error("Lançamento " + std::to_string(entry) + ", conta " +
                              (index ? chart[*index].classification : std::to_string(id)) +
                              ": valor fora da precisão da coluna VALOR (15,2): " + what);
  };
  db::Decimal amount;
  try {
    amount = row.decimal(kValue);
  } catch (const std::exception& error) {
    throw outOfRange(error.what());
  }
  static const db::Decimal kLimit = db::Decimal::fromText("10000000000000");  // 10^13
  if (amount.abs() >= kLimit || amount.rounded(2) != amount) throw outOfRange(amount.format(amount.scale(), ','));
  return amount;
}

// One stream of entries, read an entry (all its rows) at a time.
class EntryStream {
 public:
  EntryStream(const EcdContext& context, const HistoryCodes& histories, const LateReasons& reasons, bool late,
              const std::string& sql)
      : context_(context), histories_(histories), reasons_(reasons), late_(late), query_(context.connection, sql) {
    query_.setParam("empresa", context.company);
    query_.setParam("inicio", context.initialDate);
    query_.setParam("fim", context.finalDate);
    query_.setParam("apuracao", context.assessmentId);
  }

  void open() { query_.open(); }

  // The next entry into `entry`; false past the last.
  bool read(Entry& entry) {
    if (query_.eof()) return false;
    entry.id = query_.integer(kEntry);
    entry.late = late_;
    const std::string_view date = query_.text(kDate);
    if (date != dateText_) {
      const auto parsed = db::Date::parseIso(date);
      if (!parsed) throw std::invalid_argument("Lançamento " + std::to_string(entry.id) + ": data inválida");
      dateText_.assign(date);
      date_ = *parsed;
    }
    entry.date = date_;
    if (query_.isNull(kDocument)) {
      entry.document.reset();
    } else if (entry.document) {
      entry.document->assign(query_.text(kDocument));
    } else {
      entry.document.emplace(query_.text(kDocument));
    }
    entry.origin = query_.integer(kOrigin) == 9 ? 'E' : 'N';
    entry.historyCode.reset();
    if (!query_.isNull(kHistory))
      if (const auto history = histories_.find(query_.integer(kHistory)); history != histories_.end())
        entry.historyCode = history->second;
    const auto reason = reasons_.find(entry.id);
    entry.reason = reason == reasons_.end() ? nullptr : &reason->second;
    entry.debits = db::Decimal();
    entry.items.clear();
    do {
      if (context_.branches.contains(query_.integer(kBranch))) readItem(entry);
      query_.next();
    } while (!query_.eof() && query_.integer(kEntry) == entry.id);
    return true;
  }

 private:
  void readItem(Entry& entry) {
    Item& item = entry.items.emplace_back();
    item.id = query_.integer(kItem);
    item.account = nullptr;
    if (const auto index = context_.chart.indexOf(query_.integer(kAccount)))
      if (const Account& account = context_.chart[*index]; account.passesLevelRule()) item.account = &account;
    item.costCentre = query_.isNull(kCostCentre) ? std::nullopt : std::optional(query_.integer(kCostCentre));
    item.value = query_.isNull(kValue) ? db::Decimal() : itemValue(query_, entry.id, context_.chart);
    item.type.assign(query_.text(kType));
    if (item.type == "D") entry.debits += item.value;
  }

  const EcdContext& context_;
  const HistoryCodes& histories_;
  const LateReasons& reasons_;
  bool late_;
  db::Query query_;
  std::string dateText_;  // the date last read, parsed once per day
  db::Date date_;
};

void writeEntry(const EcdContext& context, const Entry& entry) {
  if (entry.debits <= db::Decimal()) return;
  bool qualifies = false;
  for (const Item& item : entry.items) qualifies = qualifies || item.account != nullptr;
  if (!qualifies) return;
  const EcdLayout& layout = context.layout;
  SpedWriter& writer = context.writer;
  writer.begin("I200").field(entry.id).spedDate(entry.late ? context.finalDate : entry.date).field(entry.debits);
  writer.field(entry.late ? 'X' : entry.origin);
  if (layout.since(7)) {
    if (entry.late)
      writer.spedDate(entry.date);  // DT_LCTO_EXT: the late entry's own date, empty for the others
    else
      writer.emptyField();
  }
  writer.end();
  for (const Item& item : entry.items) {
    if (item.account == nullptr) continue;
    writer.begin("I250").field(item.account->classification);
    if (item.costCentre)
      writer.field(*item.costCentre);
    else
      writer.emptyField();
    writer.field(item.value).field(item.type).emptyField();
    if (entry.historyCode)
      writer.field(*entry.historyCode);
    else if (layout.itemHistories)
      writer.field(item.id);
    else
      writer.emptyField();
    if (entry.reason != nullptr)
      writer.field(*entry.reason);
    else
      writer.field(' ');
    writer.emptyField().end();
  }
}

}  // namespace

void writeI200(const EcdContext& context) {
  if (!context.bookType.writesEntries()) return;
  const EcdLayout& layout = context.layout;
  const HistoryCodes histories = historyCodes(context.connection, layout.itemHistories);
  // Before late entries HIST holds no reason and no late entry is written.
  const LateReasons reasons = layout.lateEntries ? lateReasons(context) : LateReasons();
  const std::string items =
      "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL";
  EntryStream period(context, histories, reasons, false,
                     std::string(kColumns) + "  FROM LANCAMENTO_CONTABIL l" + items +
                         " WHERE l.CODIGO_EMPRESA = :empresa AND l.DATA BETWEEN :inicio AND :fim" +
                         std::string(kEntryOrder));
  EntryStream late(context, histories, reasons, true,
                   std::string(kColumns) +
                       "  FROM LANCAMENTO_EXTEMPORANEO y"
                       "  JOIN LANCAMENTO_CONTABIL l ON l.ID_LANCAMENTO_CONTABIL = y.ID_LANCAMENTO_CONTABIL" +
                       items +
                       " WHERE y.ID_APURACAO_CONTABIL = :apuracao AND l.DATA > '1980-01-01'" +
                       std::string(kEntryOrder));
  if (layout.lateEntries) late.open();  // few rows, sorted first
  period.open();

  Entry fromPeriod;
  Entry fromLate;
  bool periodLeft = period.read(fromPeriod);
  bool lateLeft = layout.lateEntries && late.read(fromLate);
  std::int64_t entries = 0;
  while (periodLeft || lateLeft) {
    if (lateLeft && (!periodLeft || comesBefore(fromLate, fromPeriod))) {
      writeEntry(context, fromLate);
      lateLeft = late.read(fromLate);
    } else {
      writeEntry(context, fromPeriod);
      periodLeft = period.read(fromPeriod);
    }
    context.progressEvery("I200", ++entries);
  }
  context.progress("I250");
}

}  // namespace apuracao::sped::ecd
