/*
 * Registers three procedures that fill an assessment's book periods with rows of value zero, one
 * row per catalogue line in force. Each procedure is a closure built by creation from a Book that
 * names its tables. It checks the arguments and reads the assessment's dates and rural flag. It
 * then builds the periods with periodsOf, asks missingLines for the lines still absent in each
 * period, and inserts them through one prepared INSERT inside a transaction. The Book's names are
 * pasted into the SQL text, so they must be plain table names.
 */
#include "platform/erp/server/PeriodCreation.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Date.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace apuracao::erp {
namespace {

// Names one book's tables. Every statement is assembled from these strings, including the key
// columns ID_<table> and ID_<catalogue> and the sequence SQ_<table>.
struct Book {
  std::string procedure;  // as the engine names it in its messages
  std::string table;      // APURACAO_LALUR
  std::string catalogue;  // TIPO_LANCAMENTO_LALUR
  std::string general;    // the catalogue's table of general activity lines; empty: one table only
  std::string rural;      // and of rural activity lines
  bool history = true;    // the period table keeps a HISTORICO
};

// Inclusive date range bound as :inicio and :fim both when searching and when inserting, so a
// row's DATA_INICIAL and DATA_FINAL match the period exactly.
struct Period {
  db::Date start;
  db::Date end;
};

// Kind 0 returns the given range unchanged. Any other kind returns the four quarters of year
// (January to March, April to June, July to September, October to December) and ignores start and
// end.
std::vector<Period> periodsOf(std::int64_t kind, const db::Date& start, const db::Date& end, int year) {
  if (kind == 0) return {{start, end}};
  return {{db::Date(year, 1, 1), db::Date(year, 3, 31)},
          {db::Date(year, 4, 1), db::Date(year, 6, 30)},
          {db::Date(year, 7, 1), db::Date(year, 9, 30)},
          {db::Date(year, 10, 1), db::Date(year, 12, 31)}};
}

// The catalogue lines in force in the period that have no row in it yet, in catalogue order.
std::vector<db::Value> missingLines(db::Connection& connection, const Book& book, const db::Value& assessment,
                                    const Period& period, bool rural) {
  // The catalogue's key column, for example ID_TIPO_LANCAMENTO_LALUR, which the period table also
  // uses to name its line.
  const std::string key = "ID_" + book.catalogue;
  // With no general table the filter matches every catalogue row. Otherwise TABELA must be the
  // general table, or the rural one too; for example LALUR with rural activity gives t.TABELA IN
  // ('M300A', 'M300R').
  std::string tables = "1 = 1";
  if (!book.general.empty()) {
    tables = "t.TABELA IN ('" + book.general + "'";
    if (rural) tables.append(", '").append(book.rural).append("'");
    tables.append(")");
  }
  // A line is in force when it starts on or before the period's end and ends on or after its
  // start, or has no end. NOT EXISTS skips lines that already have a row with this assessment and
  // exactly these dates, so a repeated call inserts nothing.
  db::Query query(connection, "SELECT t." + key + " FROM " + book.catalogue + " t" + " WHERE " + tables +
                                  " AND t.DATA_INICIO <= :fim AND (t.DATA_FIM IS NULL OR t.DATA_FIM >= :inicio)" +
                                  " AND NOT EXISTS (SELECT 1 FROM " + book.table + " a" +
                                  "   WHERE a.ID_APURACAO_CONTABIL = :apuracao AND a.DATA_INICIAL = :inicio" +
                                  "     AND a.DATA_FINAL = :fim AND a." + key + " = t." + key + ")" + " ORDER BY t." +
                                  key);
  query.setParam("apuracao", assessment);
  query.setParam("inicio", period.start);
  query.setParam("fim", period.end);
  std::vector<db::Value> lines;
  for (query.open(); !query.eof(); query.next()) lines.push_back(query.field(0));
  return lines;
}

// The Book is moved into the closure, so each registered procedure owns its own names.
db::Connection::Procedure creation(Book book) {
  return [book = std::move(book)](db::Connection& connection, std::span<const db::Value> a) -> db::Value {
    // Exactly three arguments: the assessment, the kind, and an optional reference date.
    if (a.size() != 3) throw db::DbError(book.procedure + ": wrong number or types of arguments in call");
    const db::Value& assessment = a[0];
    // A null assessment returns null before any query or transaction.
    if (assessment.isNull()) return {};
    // A null kind becomes -1, so it fails the check below and the message says "null".
    const std::int64_t kind = a[1].isNull() ? -1 : a[1].asInt();
    if (kind != 0 && kind != 1)
      throw db::DbError(book.procedure + ": p_tipo must be 0 (annual) or 1 (quarterly), not " +
                        (a[1].isNull() ? std::string("null") : a[1].asText()));

    db::Query own(connection,
                  "SELECT DATA_INICIAL, DATA_FINAL, ECF_IND_ATIV_RURAL FROM APURACAO_CONTABIL"
                  " WHERE ID_APURACAO_CONTABIL = :apuracao");
    own.setParam("apuracao", assessment);
    own.open();
    // An unknown assessment returns quietly without creating anything.
    if (own.eof()) return {};
    const db::Value start = own.field(0);
    const db::Value end = own.field(1);
    // Only the exact text 'S' adds the rural lines.
    const bool rural = own.field(2).asText() == "S";
    own.close();
    // Without both dates no period can be built, annual or quarterly, so nothing is created.
    if (start.isNull() || end.isNull()) return {};
    // The quarters' year comes from p_data_apuracao when given, otherwise from the assessment's
    // start. For the annual kind it is computed but not used.
    const int year = (a[2].isNull() ? start : a[2]).asDate().year();

    db::Transaction transaction(connection);
    // Prepared once and rebound for each row. The key comes from the book's sequence, VALOR starts
    // at 0, and HISTORICO, when the book has one, starts at NULL.
    db::Query insert(connection, "INSERT INTO " + book.table + " (ID_" + book.table +
                                     ", ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL, ID_" + book.catalogue +
                                     ", VALOR" + (book.history ? ", HISTORICO" : "") + ") VALUES (NEXTVAL('SQ_" +
                                     book.table + "'), :apuracao, :inicio, :fim, :linha, 0" +
                                     (book.history ? ", NULL" : "") + ")");
    for (const Period& period : periodsOf(kind, start.asDate(), end.asDate(), year)) {
      for (const db::Value& line : missingLines(connection, book, assessment, period, rural)) {
        insert.setParam("apuracao", assessment);
        insert.setParam("inicio", period.start);
        insert.setParam("fim", period.end);
        insert.setParam("linha", line);
        insert.execute();
      }
    }
    transaction.commit();
    return {};
  };
}

}  // namespace

void registerPeriodCreation(db::Connection& connection) {
  connection.registerProcedure(
      "PKG_APURACAO_CONTABIL.InserePeriodosLalur",
      creation({"INSEREPERIODOSLALUR", "APURACAO_LALUR", "TIPO_LANCAMENTO_LALUR", "M300A", "M300R"}));
  connection.registerProcedure(
      "PKG_APURACAO_CONTABIL.InserePeriodosLacs",
      creation({"INSEREPERIODOSLACS", "APURACAO_LACS", "TIPO_LANCAMENTO_LACS", "M350A", "M350R"}));
  // L210 passes empty activity tables, so every catalogue line qualifies, and false, so its INSERT
  // has no HISTORICO column.
  connection.registerProcedure(
      "PKG_APURACAO_CONTABIL.INSERE_PERIODOS_L210",
      creation({"INSERE_PERIODOS_L210", "APURACAO_L210", "TIPO_LANCAMENTO_L210", "", "", false}));
}

}  // namespace apuracao::erp
