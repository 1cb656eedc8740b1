/*
 * Registers three procedures that copy one period's lines of a LALUR, LACS or L210 book from one
 * assessment to another, or between two periods of the same assessment. Each call reads both
 * assessments, turns the period codes into dates and then, inside one transaction, asks the book's
 * creation procedure for the destination's period rows before running a Copy. The Copy overwrites
 * each matching destination line with the origin line's value and history. For books with
 * children, it also replaces the destination line's part B entries and accounts with copies of the
 * origin's.
 */
#include "platform/erp/server/PeriodCopy.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Date.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/erp/server/NextKey.h"

namespace apuracao::erp {
namespace {

// Fixed per procedure by registerPeriodCopy and held by reference in Copy, so it must outlive
// every Copy made from it.
struct Book {
  std::string procedure;     // as the engine names it in its messages
  std::string name;          // LALUR, LACS, L210: the tables are APURACAO_<name>...
  std::string creation;      // the procedure creating the period rows
  bool history = true;       // the period table keeps a HISTORICO
  bool children = true;      // part B entries, accounts and their entry links
  std::string partBAccount;  // the part B entries' account column
};

struct Assessment {
  db::Date start;
  db::Date end;
  // True when ECF_FORMA_APURACAO is 'A'; it chooses the 0 or 1 passed to the creation procedure.
  bool annual = true;
};

struct Period {
  db::Date start;
  db::Date end;
  friend bool operator==(const Period&, const Period&) = default;
};

// Throws when no assessment has the id or either date is null, naming the book's procedure in the
// message.
Assessment assessmentOf(db::Connection& connection, const Book& book, const db::Value& id) {
  db::Query query(connection,
                  "SELECT DATA_INICIAL, DATA_FINAL, ECF_FORMA_APURACAO FROM APURACAO_CONTABIL"
                  " WHERE ID_APURACAO_CONTABIL = :apuracao");
  query.setParam("apuracao", id);
  query.open();
  if (query.eof() || query.field(0).isNull() || query.field(1).isNull())
    throw db::DbError(book.procedure + ": assessment " + id.asText() + " not found or without dates");
  return {query.field(0).asDate(), query.field(1).asDate(), query.field(2).asText() == "A"};
}

// "A" means the whole assessment, and "Tn" means quarter n of the start year. For example, T3
// gives first = 3*(3-1)+1 = 7, so the period runs from 1 July to the last day of September. Any
// other code, lowercase "t1" included, throws.
Period periodOf(const Book& book, const Assessment& assessment, const db::Value& code) {
  const std::string text = code.asText();
  if (text == "A") return {assessment.start, assessment.end};
  const int year = assessment.start.year();
  if (text.size() == 2 && text[0] == 'T' && text[1] >= '1' && text[1] <= '4') {
    const int first = 3 * (text[1] - '1') + 1;
    return {db::Date(year, first, 1), db::Date(year, first + 2, 1).lastOfMonth()};
  }
  throw db::DbError(book.procedure + ": period '" + text + "' is not A or T1 to T4");
}

class Copy {
 public:
  Copy(db::Connection& connection, const Book& book, std::int64_t origin, std::int64_t destination)
      : c_(connection), book_(book), table_("APURACAO_" + book.name), origin_(origin), destination_(destination) {}

  void run(const Period& from, const Period& to) {
    // Equal dates count as the same period even across two assessments. This flag decides in
    // copyAccounts whether values and entry links are carried over.
    samePeriod_ = from == to;
    db::Query rows(c_, "SELECT ID_" + table_ + ", ID_TIPO_LANCAMENTO_" + book_.name + ", VALOR" +
                           (book_.history ? ", HISTORICO" : "") + " FROM " + table_ +
                           " WHERE ID_APURACAO_CONTABIL = :apuracao AND DATA_INICIAL = :inicio"
                           " AND DATA_FINAL = :fim ORDER BY ID_" + table_);
    rows.setParam("apuracao", origin_);
    rows.setParam("inicio", from.start);
    rows.setParam("fim", from.end);
    std::vector<std::vector<db::Value>> lines;
    // The origin lines are read in full and the query is closed before any write, so no read is
    // open while the same tables are written.
    for (rows.open(); !rows.eof(); rows.next()) lines.push_back(rows.row());
    rows.close();
    for (const std::vector<db::Value>& line : lines) {
      const std::int64_t target = destinationRow(to, line);
      // Books without children, like L210 here, stop after the line itself.
      if (!book_.children) continue;
      // Children are replaced, not merged: the destination line's old entries and accounts are
      // removed first, so running the same copy twice leaves a single set.
      removeChildren(target);
      copyPartBEntries(line[0].asInt(), target);
      copyAccounts(line[0].asInt(), target);
    }
  }

 private:
  // The destination's row of the line, its value and history replaced; created when missing.
  std::int64_t destinationRow(const Period& to, const std::vector<db::Value>& line) {
    // When several rows match, the lowest id is used; a missing row is created with the next
    // SQ_<table> key.
    db::Query find(c_, "SELECT ID_" + table_ + " FROM " + table_ +
                           " WHERE ID_APURACAO_CONTABIL = :apuracao AND DATA_INICIAL = :inicio AND DATA_FINAL = :fim"
                           " AND ID_TIPO_LANCAMENTO_" + book_.name + " = :linha ORDER BY ID_" + table_);
    find.setParam("apuracao", destination_);
    find.setParam("inicio", to.start);
    find.setParam("fim", to.end);
    find.setParam("linha", line[1]);
    const db::Value found = find.scalar();
    const std::string history = book_.history ? ", HISTORICO = :historico" : "";
    std::int64_t target = 0;
    if (found.isNull()) {
      target = nextKey(c_, "SQ_" + table_);
      db::Query insert(c_, "INSERT INTO " + table_ + " (ID_" + table_ + ", ID_APURACAO_CONTABIL, DATA_INICIAL," +
                               " DATA_FINAL, ID_TIPO_LANCAMENTO_" + book_.name + ") VALUES (:id, :apuracao, :inicio," +
                               " :fim, :linha)");
      insert.setParam("id", target);
      insert.setParam("apuracao", destination_);
      insert.setParam("inicio", to.start);
      insert.setParam("fim", to.end);
      insert.setParam("linha", line[1]);
      insert.execute();
    } else {
      target = found.asInt();
    }
    // Runs for found and new rows alike, so the destination line always ends with the origin's
    // VALOR and, where the book keeps it, HISTORICO.
    db::Query update(c_, "UPDATE " + table_ + " SET VALOR = :valor" + history + " WHERE ID_" + table_ + " = :id");
    update.setParam("valor", line[2]);
    if (book_.history) update.setParam("historico", line[3]);
    update.setParam("id", target);
    update.execute();
    return target;
  }

  // Entry links must be deleted before accounts, because the first statement finds the links
  // through the line's accounts. With the accounts gone first it would match nothing and leave the
  // links behind.
  void removeChildren(std::int64_t target) {
    const std::string accounts = table_ + "_CONTAS";
    for (const std::string& sql :
         {"DELETE FROM " + table_ + "_LANCAMENTOS WHERE ID_" + accounts + " IN (SELECT ID_" + accounts + " FROM " +
              accounts + " WHERE ID_" + table_ + " = :linha)",
          "DELETE FROM " + accounts + " WHERE ID_" + table_ + " = :linha",
          "DELETE FROM " + table_ + "_LANC_PARTEB WHERE ID_" + table_ + " = :linha"}) {
      db::Query query(c_, sql);
      query.setParam("linha", target);
      query.execute();
    }
  }

  // Each copied entry gets a fresh key, and its account is translated into the destination
  // assessment by partBAccount.
  void copyPartBEntries(std::int64_t source, std::int64_t target) {
    const std::string entries = table_ + "_LANC_PARTEB";
    db::Query read(c_, "SELECT " + book_.partBAccount + ", VALOR, TIPO FROM " + entries + " WHERE ID_" + table_ +
                           " = :linha ORDER BY ID_" + entries);
    read.setParam("linha", source);
    std::vector<std::vector<db::Value>> rows;
    for (read.open(); !read.eof(); read.next()) rows.push_back(read.row());
    read.close();
    db::Query insert(c_, "INSERT INTO " + entries + " (ID_" + entries + ", ID_" + table_ + ", " + book_.partBAccount +
                             ", VALOR, TIPO) VALUES (:id, :linha, :conta, :valor, :tipo)");
    for (const std::vector<db::Value>& row : rows) {
      insert.setParam("id", nextKey(c_, "SQ_" + entries));
      insert.setParam("linha", target);
      insert.setParam("conta", partBAccount(row[0].asInt()));
      insert.setParam("valor", row[1]);
      insert.setParam("tipo", row[2]);
      insert.execute();
    }
  }

  // The destination assessment's part B account of the same code and tax; copied over when missing.
  std::int64_t partBAccount(std::int64_t account) {
    // Within one assessment the origin account is also the destination's, so its id is kept.
    if (origin_ == destination_) return account;
    // Caches each translation for this Copy, so an account used by several entries is looked up
    // only once.
    if (const auto known = partBAccounts_.find(account); known != partBAccounts_.end()) return known->second;
    // Matches on account code and tax type inside the destination assessment; the lowest id wins
    // when several match.
    db::Query find(c_,
                   "SELECT d.ID_LALUR_CONTAS_PARTEB FROM APURACAO_LALUR_CONTAS_PARTEB o"
                   "  JOIN APURACAO_LALUR_CONTAS_PARTEB d ON d.CODIGO_CONTA = o.CODIGO_CONTA"
                   "   AND d.TIPO_TRIBUTO = o.TIPO_TRIBUTO AND d.ID_APURACAO_CONTABIL = :destino"
                   " WHERE o.ID_LALUR_CONTAS_PARTEB = :conta ORDER BY d.ID_LALUR_CONTAS_PARTEB");
    find.setParam("destino", destination_);
    find.setParam("conta", account);
    const db::Value found = find.scalar();
    std::int64_t copy = 0;
    if (found.isNull()) {
      // The copy takes every listed column from the origin account; only the key and the
      // assessment are new.
      copy = nextKey(c_, "SQ_APURACAO_LALUR_CONTAS");
      db::Query insert(c_,
                       "INSERT INTO APURACAO_LALUR_CONTAS_PARTEB (ID_LALUR_CONTAS_PARTEB, ID_APURACAO_CONTABIL,"
                       " CODIGO_CONTA, DESCRICAO, DATA_CRIACAO, ID_APURACAO_LALUR_TABELA_RFB, DATA_LIMITE,"
                       " SALDO_INICIAL, TIPO, CNPJ, TIPO_TRIBUTO)"
                       " SELECT :id, :destino, CODIGO_CONTA, DESCRICAO, DATA_CRIACAO, ID_APURACAO_LALUR_TABELA_RFB,"
                       " DATA_LIMITE, SALDO_INICIAL, TIPO, CNPJ, TIPO_TRIBUTO"
                       " FROM APURACAO_LALUR_CONTAS_PARTEB WHERE ID_LALUR_CONTAS_PARTEB = :conta");
      insert.setParam("id", copy);
      insert.setParam("destino", destination_);
      insert.setParam("conta", account);
      insert.execute();
    } else {
      copy = found.asInt();
    }
    partBAccounts_.emplace(account, copy);
    return copy;
  }

  // With equal periods, each account keeps its value and type and gets copies of its entry links,
  // each with a NEXTVAL key. Across different periods it arrives with value 0, type D and no
  // links.
  void copyAccounts(std::int64_t source, std::int64_t target) {
    const std::string accounts = table_ + "_CONTAS";
    const std::string links = table_ + "_LANCAMENTOS";
    db::Query read(c_, "SELECT ID_" + accounts + ", CODIGO_CONTA_CONTABIL, VALOR, TIPO FROM " + accounts +
                           " WHERE ID_" + table_ + " = :linha ORDER BY ID_" + accounts);
    read.setParam("linha", source);
    std::vector<std::vector<db::Value>> rows;
    for (read.open(); !read.eof(); read.next()) rows.push_back(read.row());
    read.close();
    db::Query insert(c_, "INSERT INTO " + accounts + " (ID_" + accounts + ", ID_" + table_ +
                             ", CODIGO_CONTA_CONTABIL, VALOR, TIPO) VALUES (:id, :linha, :conta, :valor, :tipo)");
    // Prepared once and rerun per account, with :origem set to the origin account and :destino to
    // its new copy.
    db::Query link(c_, "INSERT INTO " + links + " (ID_" + links + ", ID_" + accounts + ", NUMERO_LANCAMENTO)" +
                           " SELECT NEXTVAL('SQ_" + links + "'), :destino, NUMERO_LANCAMENTO FROM " + links +
                           " WHERE ID_" + accounts + " = :origem ORDER BY ID_" + links);
    for (const std::vector<db::Value>& row : rows) {
      const std::int64_t id = nextKey(c_, "SQ_" + accounts);
      insert.setParam("id", id);
      insert.setParam("linha", target);
      insert.setParam("conta", row[1]);
      insert.setParam("valor", samePeriod_ ? row[2] : db::Value(0));
      insert.setParam("tipo", samePeriod_ ? row[3] : db::Value("D"));
      insert.execute();
      if (!samePeriod_) continue;
      link.setParam("destino", id);
      link.setParam("origem", row[0]);
      link.execute();
    }
  }

  db::Connection& c_;
  // A reference: the Book captured by the procedure lambda outlives each Copy built in it.
  const Book& book_;
  std::string table_;
  std::int64_t origin_;
  std::int64_t destination_;
  // Set by run before any child is copied; read only by copyAccounts.
  bool samePeriod_ = false;
  // Maps origin part B account ids to destination ids.
  std::map<std::int64_t, std::int64_t> partBAccounts_;
};

// Arguments are the origin assessment, origin period code, destination assessment and destination
// period code. There must be exactly four, and both ids must be non-null.
db::Connection::Procedure copy(Book book) {
  return [book = std::move(book)](db::Connection& connection, std::span<const db::Value> a) -> db::Value {
    if (a.size() != 4 || a[0].isNull() || a[2].isNull())
      throw db::DbError(book.procedure + ": wrong number or types of arguments in call");
    const Assessment origin = assessmentOf(connection, book, a[0]);
    const Assessment destination = assessmentOf(connection, book, a[2]);
    const Period from = periodOf(book, origin, a[1]);
    const Period to = periodOf(book, destination, a[3]);
    // Copying a period onto itself would make target equal source, so removeChildren would delete
    // the children before they are read. This case therefore returns null at once.
    if (a[0].asInt() == a[2].asInt() && from == to) return {};

    db::Transaction transaction(connection);
    // Passes the destination id, 0 for an annual assessment or 1 otherwise, and the destination
    // start date, so that the period rows exist before lines are matched.
    connection.call(book.creation, {a[2], destination.annual ? 0 : 1, destination.start});
    Copy(connection, book, a[0].asInt(), a[2].asInt()).run(from, to);
    transaction.commit();
    return {};
  };
}

}  // namespace

// L210 keeps no history and has no children, so its empty part B column is never used.
void registerPeriodCopy(db::Connection& connection) {
  connection.registerProcedure("PKG_APURACAO_CONTABIL.copiaperiodolalur",
                               copy({"COPIAPERIODOLALUR", "LALUR", "PKG_APURACAO_CONTABIL.InserePeriodosLalur", true,
                                     true, "ID_APURACAO_LALUR_C_PARTEB"}));
  connection.registerProcedure("PKG_APURACAO_CONTABIL.copiaperiodolacs",
                               copy({"COPIAPERIODOLACS", "LACS", "PKG_APURACAO_CONTABIL.InserePeriodosLacs", true, true,
                                     "ID_APURACAO_LACS_CONTAS_PARTEB"}));
  connection.registerProcedure("PKG_APURACAO_CONTABIL.Copia_Periodos_L210",
                               copy({"COPIA_PERIODOS_L210", "L210", "PKG_APURACAO_CONTABIL.INSERE_PERIODOS_L210", false,
                                     false, ""}));
}

}  // namespace apuracao::erp
