#include "sped/ecd/EntryRecords.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "sped/SpedFormat.h"

namespace apuracao::sped::ecd {
namespace {

struct Item {
  bool listed = false;  // its account passes the level rule: an I250 line
  std::string account;
  db::Value costCentre;
  db::Decimal value;
  std::string type;
  db::Value historyCode;
  db::Value reason;
};

struct Entry {
  std::int64_t id = 0;
  bool late = false;
  db::Date date;
  char origin = 'N';
  db::Decimal debits;
  std::vector<Item> items;
};

void writeEntry(const EcdContext& context, const Entry& entry) {
  if (entry.debits <= db::Decimal()) return;
  bool qualifies = false;
  for (const Item& item : entry.items) qualifies = qualifies || item.listed;
  if (!qualifies) return;
  SpedWriter& line = context.writer.begin("I200")
                         .field(entry.id)
                         .field(spedDate(entry.late ? context.finalDate : entry.date))
                         .field(entry.debits)
                         .field(entry.late ? 'X' : entry.origin);
  if (context.layout.since(7)) line.field(entry.late ? spedDate(entry.date) : std::string());  // DT_LCTO_EXT, a date
  line.end();
  for (const Item& item : entry.items) {
    if (!item.listed) continue;
    context.writer.begin("I250")
        .field(item.account)
        .field(item.costCentre)
        .field(item.value)
        .field(item.type)
        .emptyField()
        .field(item.historyCode)
        .field(item.reason)
        .emptyField()
        .end();
  }
}

// An item's amount as the ERP keeps it (VALOR NUMBER(15,2)): anything else in
// the column is named with its entry and account, never written as it came.
db::Decimal itemValue(const db::Value& value, std::int64_t entry, const std::string& account) {
  const auto outOfRange = [&](const std::string& what) {
    return std::runtime_error("Lançamento " + std::to_string(entry) + ", conta " + account +
                              ": valor fora da precisão da coluna VALOR (15,2): " + what);
  };
  db::Decimal amount;
  try {
    amount = value.asDecimal();
  } catch (const std::exception& error) {
    throw outOfRange(error.what());
  }
  static const db::Decimal kLimit = db::Decimal::fromText("10000000000000");  // 10^13
  if (amount.abs() >= kLimit || amount.rounded(2) != amount) throw outOfRange(amount.format(amount.scale(), ','));
  return amount;
}

}  // namespace

std::string levelRuleAccounts(std::string_view column) {
  return std::string(column) +
         " IN (SELECT CODIGO_CONTA_CONTABIL FROM CONTA_CONTABIL WHERE CODIGO_EMPRESA = :empresa"
         " AND (NIVEL(CLASSIFICACAO) = 1 OR SEQUENCIAL_PAI IS NOT NULL))";
}

void writeI200(const EcdContext& context) {
  if (!context.bookType.writesEntries()) return;
  const EcdLayout& layout = context.layout;
  // Before item histories COD_HIST_PAD is the history's own code; before late
  // entries HIST holds no reason.
  const std::string historyCode =
      layout.itemHistories ? " CASE WHEN h.ID_HISTORICO IS NOT NULL AND COALESCE(h.ENVIA_NUM_LANC_ECD, 0) = 0"
                             " THEN h.CODIGO_HISTORICO ELSE i.ID_ITEM_LANCAMENTO END AS COD_HIST_PAD,"
                           : " h.CODIGO_HISTORICO AS COD_HIST_PAD,";
  const std::string reason = layout.lateEntries
                                 ? " CASE WHEN x.ID_LANCAMENTO_CONTABIL IS NOT NULL THEN x.MOTIVO ELSE ' ' END AS HIST,"
                                 : " ' ' AS HIST,";
  const std::string columns =
      "l.ID_LANCAMENTO_CONTABIL, l.DATA, l.DOCUMENTO, l.ORIGEM, c.CLASSIFICACAO, i.CODIGO_OBJETO_CUSTO,"
      " COALESCE(i.VALOR, 0) AS VALOR, i.TIPO, i.ID_ITEM_LANCAMENTO," +
      historyCode + reason +
      " CASE WHEN " + levelRuleAccounts("i.CODIGO_CONTA_CONTABIL") + " THEN 1 ELSE 0 END AS LISTADA";
  const std::string joins =
      "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
      "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = i.CODIGO_CONTA_CONTABIL"
      "  LEFT JOIN HISTORICO h ON h.ID_HISTORICO = l.ID_HISTORICO" +
      std::string(layout.lateEntries
                      ? "  LEFT JOIN LANCAMENTO_EXTEMPORANEO x ON x.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                      : "");
  const std::string branches =
      " AND COALESCE(i.ID_FILIAL, 0) IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)";
  const std::string lateEntries = " UNION ALL"
                           " SELECT 1 AS EXTEMPORANEO, " + columns + " FROM LANCAMENTO_CONTABIL l" + joins +
                           "  JOIN LANCAMENTO_EXTEMPORANEO y ON y.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                           " WHERE y.ID_APURACAO_CONTABIL = :apuracao AND l.DATA > '1980-01-01'" + branches;
  db::Query query(context.connection,
                  "SELECT 0 AS EXTEMPORANEO, " + columns + " FROM LANCAMENTO_CONTABIL l" + joins +
                      " WHERE l.CODIGO_EMPRESA = :empresa AND l.DATA BETWEEN :inicio AND :fim" + branches +
                      (layout.lateEntries ? lateEntries : std::string()) +
                      " ORDER BY 3, 4 NULLS FIRST, 1, 2, 10");  // nulls as SQLite sorts them
  query.setParam("empresa", context.company);
  query.setParam("inicio", context.initialDate);
  query.setParam("fim", context.finalDate);
  query.setParam("lista", lists::kBranches);
  query.setParam("apuracao", context.assessmentId);

  Entry entry;
  bool pending = false;
  std::int64_t entries = 0;
  for (query.open(); !query.eof(); query.next()) {
    const bool late = query.field(0).asInt() == 1;
    const std::int64_t id = query.field(1).asInt();
    if (!pending || id != entry.id || late != entry.late) {
      if (pending) writeEntry(context, entry);
      context.progressEvery("I200", ++entries);
      entry = Entry{id, late, query.field(2).asDate(), query.field(4).asInt() == 9 ? 'E' : 'N', {}, {}};
      pending = true;
    }
    Item item;
    item.listed = query.field(12).asInt() == 1;
    item.account = query.field(5).asText();
    item.costCentre = query.field(6);
    item.value = itemValue(query.field(7), id, item.account);
    item.type = query.field(8).asText();
    item.historyCode = query.field(10);
    item.reason = query.field(11);
    if (item.type == "D") entry.debits += item.value;
    entry.items.push_back(std::move(item));
  }
  if (pending) writeEntry(context, entry);
  context.progress("I250");
}

}  // namespace apuracao::sped::ecd
