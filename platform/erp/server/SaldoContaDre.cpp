/*
 * Computes the start and end balances of a period for each result account of a company and appends
 * them to CLAUSULA_IN. resultBalances reads the accounts and adds up their daily balances before
 * and within the period. It then takes the closing entries' items out of the movement and rolls
 * each account up over its descendants. closingDates picks the dates to stamp, and saldoContaDre
 * writes two rows per account for each date inside one transaction.
 */
#include "platform/erp/server/SaldoContaDre.h"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/db/Text.h"
#include "platform/db/Transaction.h"

namespace apuracao::erp {
namespace {

// Accumulator for one account; start and movement begin at the default Decimal and receive sums of
// debit minus credit.
struct ResultAccount {
  std::string code;  // trimmed classification
  db::Decimal start;
  db::Decimal movement;
};

// Strips spaces only, so codes compare and prefix-match without padding.
std::string trimmed(const std::string& text) { return std::string(db::trimmed(text, " ")); }

// Debit minus credit from two columns of the current row; a null column counts as the default
// Decimal.
db::Decimal difference(const db::Query& query, int debit, int credit) {
  const db::Value d = query.field(debit);
  const db::Value c = query.field(credit);
  return (d.isNull() ? db::Decimal() : d.asDecimal()) - (c.isNull() ? db::Decimal() : c.asDecimal());
}

std::vector<ResultAccount> resultBalances(db::Connection& connection, const db::Value& from, const db::Value& to,
                                          const db::Value& company) {
  std::vector<ResultAccount> accounts;
  // Maps an account code to its index in accounts, so the later queries find their accumulator
  // directly; rows of any other account are skipped.
  std::unordered_map<std::int64_t, std::size_t> byId;
  {
    db::Query query(connection,
                    "SELECT CODIGO_CONTA_CONTABIL, CLASSIFICACAO FROM CONTA_CONTABIL"
                    " WHERE CODIGO_EMPRESA = :empresa AND GRUPO_CONTAS = 4");
    query.setParam("empresa", company);
    for (query.open(); !query.eof(); query.next()) {
      byId.emplace(query.field(0).asInt(), accounts.size());
      accounts.push_back({trimmed(query.field(1).asText()), {}, {}});
    }
  }
  // The daily balances give the start (the days before the period) and the
  // period's movement; the items of the period's closing entries (ORIGEM 9,
  // a few) are taken out of the movement again. The daily balances hold the
  // items' sums to the cent (41_entry_triggers.sql), and reading them costs a
  // fraction of reading every item of the period.
  {
    // Every daily balance up to the final date, with nothing excluded at the start; the start date
    // decides whether a row adds to start or to movement.
    db::Query query(connection,
                    "SELECT s.CODIGO_CONTA_CONTABIL, s.DATA, s.TOTAL_DEBITO, s.TOTAL_CREDITO"
                    "  FROM SALDO_CONTA s JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = s.CODIGO_CONTA_CONTABIL"
                    " WHERE c.CODIGO_EMPRESA = :empresa AND c.GRUPO_CONTAS = 4 AND s.DATA <= :fim");
    query.setParam("empresa", company);
    query.setParam("fim", to);
    const std::string start = from.asDate().iso();  // dates compare as their ISO text
    // A row dated the day before p_data_inicial compares lower than start and adds to start; a row
    // on that day or later adds to movement.
    for (query.open(); !query.eof(); query.next()) {
      const auto it = byId.find(query.integer(0));
      if (it == byId.end()) continue;
      ResultAccount& account = accounts[it->second];
      (query.text(1) < start ? account.start : account.movement) += query.decimal(2) - query.decimal(3);
    }
  }
  {
    // The period's closing entries, summed per account for each side. Their debit minus credit is
    // subtracted from movement. For example, a day total of 500 debit that includes 100 from a
    // closing entry leaves 400 in movement.
    db::Query query(connection,
                    "SELECT i.CODIGO_CONTA_CONTABIL,"
                    "       DSUM(CASE WHEN i.TIPO = 'D' THEN i.VALOR END), DSUM(CASE WHEN i.TIPO = 'C' THEN i.VALOR END)"
                    "  FROM LANCAMENTO_CONTABIL l"
                    "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                    "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = i.CODIGO_CONTA_CONTABIL"
                    " WHERE l.CODIGO_EMPRESA = :empresa AND l.DATA BETWEEN :inicio AND :fim AND l.ORIGEM = 9"
                    "   AND c.GRUPO_CONTAS = 4"
                    " GROUP BY i.CODIGO_CONTA_CONTABIL");
    query.setParam("empresa", company);
    query.setParam("inicio", from);
    query.setParam("fim", to);
    for (query.open(); !query.eof(); query.next())
      if (auto it = byId.find(query.field(0).asInt()); it != byId.end())
        accounts[it->second].movement -= difference(query, 1, 2);
  }
  // Roll up: in classification order an account's descendants follow it.
  std::sort(accounts.begin(), accounts.end(),
            [](const ResultAccount& a, const ResultAccount& b) { return a.code < b.code; });
  // Sums are read from the unrolled accounts and written into the copy, so each descendant is
  // added once to every ancestor.
  std::vector<ResultAccount> rolled = accounts;
  // After sorting, the inner loop stops at the first code that does not begin with
  // accounts[i].code. For example, with codes 3, 3.1, 3.1.1 and 4, account 3 adds 3.1 and 3.1.1
  // and stops at 4.
  for (std::size_t i = 0; i < accounts.size(); ++i)
    for (std::size_t j = i + 1; j < accounts.size() && accounts[j].code.starts_with(accounts[i].code); ++j) {
      rolled[i].start += accounts[j].start;
      rolled[i].movement += accounts[j].movement;
    }
  return rolled;
}

// Returns each distinct DATA_BASE of a closing that is not cancelled, from a configuration with
// exactly these dates, in order. With none it returns only the final date, so the balances are
// still written once.
std::vector<db::Value> closingDates(db::Connection& connection, const db::Value& from, const db::Value& to,
                                    const db::Value& company) {
  db::Query query(connection,
                  "SELECT DISTINCT e.DATA_BASE FROM ENCERRAMENTO_EXERCICIO e"
                  "  JOIN CONFIGURACAO_EXERCICIO g ON g.ID_CONFIGURACAO_EXERCICIO = e.ID_CONFIGURACAO_EXERCICIO"
                  " WHERE g.CODIGO_EMPRESA = :empresa AND g.DATA_INICIO = :inicio AND g.DATA_FINAL = :fim"
                  "   AND e.DATA_CANCELAMENTO IS NULL ORDER BY e.DATA_BASE");
  query.setParam("empresa", company);
  query.setParam("inicio", from);
  query.setParam("fim", to);
  std::vector<db::Value> dates;
  for (query.open(); !query.eof(); query.next()) dates.push_back(query.field(0));
  if (dates.empty()) dates.push_back(to);
  return dates;
}

// Arguments are the start date, the final date and the company; a null in any of them returns null
// and writes nothing.
db::Value saldoContaDre(db::Connection& connection, std::span<const db::Value> a) {
  if (a.size() != 3) throw db::DbError("SALDO_CONTA_DRE: wrong number or types of arguments in call");
  if (a[0].isNull() || a[1].isNull() || a[2].isNull()) return {};
  // Both dates are bound as Date values from asDate in every query below.
  const db::Value from(a[0].asDate());
  const db::Value to(a[1].asDate());
  const db::Value& company = a[2];

  // The balances are computed once and then written for every closing date, all committed
  // together.
  db::Transaction transaction(connection);
  const std::vector<ResultAccount> accounts = resultBalances(connection, from, to, company);
  db::Query insert(connection,
                   "INSERT INTO CLAUSULA_IN (CHAVE, NUMERO, CARACTER, DATA) VALUES (:chave, :numero, :conta, :data)");
  for (const db::Value& closing : closingDates(connection, from, to, company)) {
    for (const ResultAccount& account : accounts) {
      insert.setParam("conta", account.code);
      insert.setParam("data", closing);
      // Key 20 gets the end balance (start plus movement) and key 21 the start balance. For
      // example, start 1000 and movement -250 give 750 under 20 and 1000 under 21, with the same
      // code and date.
      insert.setParam("chave", 20);
      insert.setParam("numero", account.start + account.movement);
      insert.execute();
      insert.setParam("chave", 21);
      insert.setParam("numero", account.start);
      insert.execute();
    }
  }
  transaction.commit();
  return {};
}

}  // namespace

void registerSaldoContaDre(db::Connection& connection) {
  connection.registerProcedure("PKG_CONTA_CONTABIL.SALDO_CONTA_DRE", saldoContaDre);
}

}  // namespace apuracao::erp
