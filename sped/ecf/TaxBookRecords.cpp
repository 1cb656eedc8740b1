/*
 * Writes block M. M001 comes from one query whose indicator also decides whether anything else is
 * written; after it come M010 for the part B accounts, then for each tax period an M030 followed
 * by the LALUR and LACS part A lines. BookRecords holds one book's four prepared queries, built
 * once from a TaxBook's names. write rebinds the period, sorts the lines in memory, and for each
 * line rebinds the link queries by the line's key and the entry query by each account link's key.
 * With no data the block closes at once, and without tax books only M030 records follow M010.
 */
#include "sped/ecf/TaxBookRecords.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "sped/SpedFormat.h"
#include "sped/ecf/EcfContext.h"
#include "sped/ecf/QueryRowWriter.h"
#include "sped/ecf/RecordQuery.h"
#include "sped/ecf/TaxBookLineOrder.h"
#include "sped/ecf/TaxPeriods.h"

namespace apuracao::sped::ecf {
namespace {

// One book's records and tables; the link tables are named after its line table.
struct TaxBook {
  std::string_view lineRecord;     // M300
  std::string_view partBRecord;    // M305
  std::string_view accountRecord;  // M310
  std::string_view entryRecord;    // M312
  std::string_view lines;          // APURACAO_LALUR
  std::string_view catalogue;      // TIPO_LANCAMENTO_LALUR
  // Both books link to the same part B account table, APURACAO_LALUR_CONTAS_PARTEB; this column of
  // the book's link table points into it.
  std::string_view partBAccount;   // the part B account column of lines + "_LANC_PARTEB"
};

constexpr TaxBook kLalur{"M300", "M305", "M310", "M312", "APURACAO_LALUR", "TIPO_LANCAMENTO_LALUR",
                         "ID_APURACAO_LALUR_C_PARTEB"};
constexpr TaxBook kLacs{"M350", "M355", "M360", "M362", "APURACAO_LACS", "TIPO_LANCAMENTO_LACS",
                        "ID_APURACAO_LACS_CONTAS_PARTEB"};

// Writes every row of the query with the fields' column count.
void writeRows(const EcfContext& context, db::Query& query, int columns) {
  for (query.open(); !query.eof(); query.next()) GravaLinhaSPED(query, columns, "|", 1, context.writer);
}

// Returns whether the block holds data (IND_DAD 0).
bool writeM001(const EcfContext& context) {
  const std::string partB =
      "EXISTS (SELECT 1 FROM APURACAO_LALUR_CONTAS_PARTEB b WHERE b.ID_APURACAO_CONTABIL = a.ID_APURACAO_CONTABIL)";
  // A book has data when one of the assessment's lines has VALOR other than zero. A null VALOR
  // does not count, since the comparison is then not true.
  const auto value = [](std::string_view lines) {
    return db::sqlText({"EXISTS (SELECT 1 FROM ", lines, " l WHERE l.ID_APURACAO_CONTABIL = a.ID_APURACAO_CONTABIL",
                 " AND l.VALOR <> 0)"});
  };
  const RecordField fields[]{
      {"'M001'"},
      {"CASE WHEN " + partB + " THEN 0 ELSE 1 END", 6, 6},
      {"CASE WHEN " + partB + " OR " + value(kLalur.lines) + " OR " + value(kLacs.lines) + " THEN 0 ELSE 1 END", 7},
  };
  db::Query query(context.connection, recordStatement(fields, context.layout,
                                                      " FROM APURACAO_CONTABIL a WHERE a.ID_APURACAO_CONTABIL = :apuracao"));
  query.setParam("apuracao", context.assessment.id);
  query.open();
  // A missing assessment row stops the run, as there is no M001 to write.
  if (query.eof()) throw std::runtime_error("Apuração contábil " + std::to_string(context.assessment.id) + " não cadastrada!");
  GravaLinhaSPED(query, recordFieldCount(fields, context.layout), "|", 1, context.writer);
  // The row is written before its indicator is read. A 0 in column 1 means data, and only then
  // does GeraLalurLacs go on past M001.
  return query.field(1).asInt() == 0;
}

// The part B accounts that have a revenue-service code, both taxes.
void writeM010(const EcfContext& context) {
  const RecordField fields[]{
      {"'M010'"}, {"b.CODIGO_CONTA"}, {"b.DESCRICAO"}, {spedDateSql("COALESCE(b.DATA_CRIACAO, a.DATA_FINAL)")},
      {"SUBSTR(r.CODIGO_TABELA_RFB, 1, 6)"}, {spedDateSql("b.DATA_LIMITE")}, {"COALESCE(b.TIPO_TRIBUTO, 'I')"},
      {"b.SALDO_INICIAL"}, {"b.TIPO"}, {"b.CNPJ"},
  };
  // A missing creation date becomes the assessment's final date and a missing tax type becomes I.
  // Rows come in the order of their id.
  db::Query query(context.connection,
                  recordStatement(fields, context.layout,
                                  " FROM APURACAO_LALUR_CONTAS_PARTEB b"
                                  " JOIN APURACAO_LALUR_TABELA_RFB r"
                                  "   ON r.ID_APURACAO_LALUR_TABELA_RFB = b.ID_APURACAO_LALUR_TABELA_RFB"
                                  " JOIN APURACAO_CONTABIL a ON a.ID_APURACAO_CONTABIL = b.ID_APURACAO_CONTABIL"
                                  " WHERE b.ID_APURACAO_CONTABIL = :apuracao ORDER BY b.ID_LALUR_CONTAS_PARTEB"));
  query.setParam("apuracao", context.assessment.id);
  writeRows(context, query, recordFieldCount(fields, context.layout));
}

void writeM030(const EcfContext& context, const TaxPeriod& period) {
  const db::Value row[]{"M030", spedDate(period.start), spedDate(period.end), period.code};
  GravaLinhaSPED(row, 4, "|", 1, context.writer);
}

// One book's part A lines of a period with their links, prepared once per run.
class BookRecords {
 public:
  // Only lines_ takes the assessment id here. The other three are keyed by a line key or an
  // account link key that already belongs to it.
  BookRecords(const EcfContext& context, const TaxBook& book)
      : context_(context),
        book_(book),
        lines_(context.connection, lineStatement()),
        partB_(context.connection, partBStatement()),
        accounts_(context.connection, accountStatement()),
        entries_(context.connection, entryStatement()) {
    lines_.setParam("apuracao", context.assessment.id);
  }

  void write(const TaxPeriod& period) {
    // Each period rebinds only its bounds, since lines are stored under exact start and end dates.
    lines_.setParam("inicio", period.start);
    lines_.setParam("fim", period.end);
    std::vector<std::vector<db::Value>> rows;
    // All rows are read and the cursor closed before sorting, because the order comes from
    // taxBookLineBefore and not from SQL. ORDER BY x.ID only sets the order stable_sort keeps for
    // lines whose trimmed codes are equal.
    for (lines_.open(); !lines_.eof(); lines_.next()) rows.push_back(lines_.row());
    lines_.close();
    std::ranges::stable_sort(rows, [](const auto& a, const auto& b) {
      return taxBookLineBefore(fieldText(a[1]), fieldText(b[1]));
    });
    // Example: with all seven line fields in the layout, lineColumns_ is 7, index 7 is the end
    // marker, 8 the line's key, 9 PARTE_B and 10 CONTAS.
    const std::size_t marker = static_cast<std::size_t>(lineColumns_);
    for (const std::vector<db::Value>& row : rows) {
      // Only the first lineColumns_ columns reach the file; the marker and the keys after it stay
      // out.
      GravaLinhaSPED(row, lineColumns_, "|", 1, context_.writer);
      const db::Value& line = row.at(marker + 1);
      // Under each line the M305 links come before the M310 links, and each M310 is followed by
      // its M312 entries.
      if (row.at(marker + 2).asInt() == 1) {
        partB_.setParam("linha", line);
        writeRows(context_, partB_, partBColumns_);
      }
      if (row.at(marker + 3).asInt() == 1) writeAccounts(line);
    }
  }

 private:
  std::string lineKey() const { return db::sqlText({"ID_", book_.lines}); }
  std::string accountTable() const { return db::sqlText({book_.lines, "_CONTAS"}); }
  std::string accountKey() const { return db::sqlText({"ID_", book_.lines, "_CONTAS"}); }

  // The line's fields, the end marker, then its key and whether it has part B and account links.
  std::string lineStatement() {
    const std::string key = lineKey();
    const std::string catalogueKey = db::sqlText({"ID_", book_.catalogue});
    // The fifth field sets the line's link indicator from its flags: 3 with both kinds of link, 2
    // with accounts only, 1 with part B only and 4 with none.
    const RecordField fields[]{
        {db::sqlText({"'", book_.lineRecord, "'"})}, {"x.CODIGO_LANCAMENTO"}, {"x.DESCRICAO_LANCAMENTO"},
        {"x.TIPO_LANCAMENTO"},
        {"CASE WHEN x.PARTE_B = 1 AND x.CONTAS = 1 THEN 3 WHEN x.CONTAS = 1 THEN 2"
         " WHEN x.PARTE_B = 1 THEN 1 ELSE 4 END"},
        {"x.VALOR"}, {"x.HISTORICO"},
    };
    lineColumns_ = recordFieldCount(fields, context_.layout);
    // The inner SELECT turns the existence of part B and account links into 0 or 1 flags, so write
    // skips the link queries for lines that have none.
    return recordStatement(
        fields, context_.layout,
        db::sqlText({", x.ID, x.PARTE_B, x.CONTAS FROM (SELECT t.CODIGO_LANCAMENTO, t.DESCRICAO_LANCAMENTO,",
              " t.TIPO_LANCAMENTO, a.VALOR, a.HISTORICO, a.", key, " ID,",
              " CASE WHEN EXISTS (SELECT 1 FROM ", book_.lines, "_LANC_PARTEB p WHERE p.", key, " = a.", key,
              ") THEN 1 ELSE 0 END PARTE_B,",
              " CASE WHEN EXISTS (SELECT 1 FROM ", accountTable(), " c WHERE c.", key, " = a.", key,
              ") THEN 1 ELSE 0 END CONTAS",
              " FROM ", book_.lines, " a JOIN ", book_.catalogue, " t ON t.", catalogueKey, " = a.", catalogueKey,
              " WHERE a.ID_APURACAO_CONTABIL = :apuracao AND a.DATA_INICIAL = :inicio AND a.DATA_FINAL = :fim",
              // A label of the catalogue (type R) heads its lines on screen; the layout has no such line.
              "   AND t.TIPO <> 'R') x",
              " ORDER BY x.ID"}));
  }

  std::string partBStatement() {
    const RecordField fields[]{
        {db::sqlText({"'", book_.partBRecord, "'"})}, {"b.CODIGO_CONTA"}, {"p.VALOR"}, {"p.TIPO"},
    };
    partBColumns_ = recordFieldCount(fields, context_.layout);
    // Each link row gives the linked part B account's code with the link's own value and type, in
    // link id order.
    return recordStatement(fields, context_.layout,
                           db::sqlText({" FROM ", book_.lines, "_LANC_PARTEB p JOIN APURACAO_LALUR_CONTAS_PARTEB b",
                                 " ON b.ID_LALUR_CONTAS_PARTEB = p.", book_.partBAccount, " WHERE p.", lineKey(),
                                 " = :linha ORDER BY p.ID_", book_.lines, "_LANC_PARTEB"}));
  }

  std::string accountStatement() {
    const RecordField fields[]{
        {db::sqlText({"'", book_.accountRecord, "'"})}, {"c.CLASSIFICACAO"}, {"' '"}, {"a.VALOR"}, {"a.TIPO"},
    };
    accountColumns_ = recordFieldCount(fields, context_.layout);
    // The account link's key is appended after the fields and read back in writeAccounts at
    // accountColumns_ + 1. The third field is always a single space.
    return recordStatement(fields, context_.layout,
                           db::sqlText({", a.", accountKey(), " FROM ", accountTable(), " a JOIN CONTA_CONTABIL c",
                                 " ON c.CODIGO_CONTA_CONTABIL = a.CODIGO_CONTA_CONTABIL WHERE a.", lineKey(),
                                 " = :linha ORDER BY a.", accountKey()}));
  }

  // An entry linked once per item of the account is one entry of the book: written once.
  std::string entryStatement() {
    const RecordField fields[]{{db::sqlText({"'", book_.entryRecord, "'"})}, {"NUMERO_LANCAMENTO"}};
    entryColumns_ = recordFieldCount(fields, context_.layout);
    // Example: an entry number listed three times for one account link gives a single M312 row.
    return recordStatement(fields, context_.layout,
                           db::sqlText({" FROM ", book_.lines, "_LANCAMENTOS WHERE ", accountKey(),
                                 " = :conta GROUP BY NUMERO_LANCAMENTO ORDER BY NUMERO_LANCAMENTO"}));
  }

  void writeAccounts(const db::Value& line) {
    accounts_.setParam("linha", line);
    std::vector<std::vector<db::Value>> rows;
    // The links are read in full and the cursor closed before entries_ runs for each of them.
    for (accounts_.open(); !accounts_.eof(); accounts_.next()) rows.push_back(accounts_.row());
    accounts_.close();
    for (const std::vector<db::Value>& row : rows) {
      GravaLinhaSPED(row, accountColumns_, "|", 1, context_.writer);
      entries_.setParam("conta", row.at(static_cast<std::size_t>(accountColumns_) + 1));
      writeRows(context_, entries_, entryColumns_);
    }
  }

  const EcfContext& context_;
  const TaxBook& book_;
  // Set by the statements' builders: declared before the queries built from them.
  int lineColumns_ = 0;
  int partBColumns_ = 0;
  int accountColumns_ = 0;
  int entryColumns_ = 0;
  // If these were built before the counts, the counts' zero initializers would run afterwards and
  // reset what the builders set.
  db::Query lines_;
  db::Query partB_;
  db::Query accounts_;
  db::Query entries_;
};

}  // namespace

void GeraLalurLacs(const EcfContext& context) {
  // A layout without M001 writes nothing of block M, not even M990.
  if (!context.layout.has("M001")) return;
  context.progress("M001");
  // A block that says it holds no data holds none: no periods without a line to write.
  if (!writeM001(context)) {
    context.writer.writeClosing("M990");
    return;
  }
  writeM010(context);
  std::optional<BookRecords> lalur;
  std::optional<BookRecords> lacs;
  // Without tax books neither book is prepared, and each period gets its M030 alone. LACS also
  // needs the layout to hold M350.
  if (context.assessment.writesTaxBooks()) {
    lalur.emplace(context, kLalur);
    if (context.layout.has(kLacs.lineRecord)) lacs.emplace(context, kLacs);
  }
  for (const TaxPeriod& period : taxBookPeriods(context.assessment)) {
    writeM030(context, period);
    if (lalur) lalur->write(period);
    if (lacs) lacs->write(period);
    context.progress("M030");
  }
  context.writer.writeClosing("M990");
}

}  // namespace apuracao::sped::ecf
