// The chart-of-accounts and ledger functions of the ERP server:
//
//   NIVEL(classification)          level of a dotted classification, 1 for the top ("1.01.02" → 3)
//   POSSUI_FILHOS(account)         1 when some account has it as SEQUENCIAL_PAI, else 0
//   PLANO_CONTABIL_REFERENCIAL(account, date)
//                                  the ID_PLANO_CONTAS_REFERENCIAL the account is mapped to at the date
//   SALDO_ANTERIOR(account, date[, branch[, ...]])  debits − credits of SALDO_CONTA before the date
//   SALDO_ATUAL(account, date[, branch[, ...]])     the same up to and including the date
//   SALDO_ANTERIOR(first CONTA, last CONTA, date, a4 … a11, company, a13 …)
//                                  ledger form (12 or more arguments): the balance before the date of
//                                  the company's accounts whose CONTA lies in the range, over the
//                                  branches of value list 1; the other arguments are not used
//   CONTRA_PARTIDA(entry, item)    classifications of the accounts on the other side of the entry
//
// Branch arguments are ID_FILIAL + 1, and 1 is the head office (the SALDO_CONTA
// rows whose ID_FILIAL is 0 or null); a null branch means every branch. Sums
// are exact (DSUM) and come back as numbers; no row gives 0.
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/erp/server/NestedStatement.h"
#include "platform/erp/server/ServerFunctions.h"
#include "platform/erp/server/SqlFunction.h"

namespace apuracao::erp {
namespace {

db::Value level(const db::Value& classification) {
  if (classification.isNull()) return {};
  const std::string text = classification.asText();
  std::int64_t segments = 0;
  bool inSegment = false;
  for (char c : text) {
    if (c == '.') {
      inSegment = false;
    } else if (c != ' ' && !inSegment) {
      inSegment = true;
      ++segments;
    }
  }
  return segments == 0 ? db::Value() : db::Value(segments);
}

db::Value hasChildren(sqlite3* handle, const db::Value& account) {
  if (account.isNull()) return std::int64_t{0};
  NestedStatement statement(handle, "SELECT 1 FROM CONTA_CONTABIL WHERE SEQUENCIAL_PAI = ?1 LIMIT 1");
  return std::int64_t{statement.bind(1, account).scalar().isNull() ? 0 : 1};
}

db::Value isoDate(const db::Value& value) { return value.asDate().iso(); }

db::Value referentialAccount(sqlite3* handle, const db::Value& account, const db::Value& date) {
  if (account.isNull() || date.isNull()) return {};
  const db::Date at = date.asDate();
  // Among the mappings in force in the date's year, the one whose referential
  // account is valid at the date wins; then the one that ends first.
  NestedStatement statement(handle,
                            "SELECT m.ID_PLANO_CONTAS_REFERENCIAL"
                            "  FROM CONTA_CONTABIL_REFERENCIAL m"
                            "  LEFT JOIN PLANO_CONTAS_REFERENCIAL p"
                            "    ON p.ID_PLANO_CONTAS_REFERENCIAL = m.ID_PLANO_CONTAS_REFERENCIAL"
                            " WHERE m.CODIGO_CONTA_CONTABIL = ?1 AND (m.ANO_INICIO IS NULL OR m.ANO_INICIO <= ?3)"
                            "   AND (m.ANO_FIM IS NULL OR m.ANO_FIM >= ?3)"
                            " ORDER BY CASE WHEN p.DATA_INICIO_VALIDADE <= ?2"
                            "                AND (p.DATA_FIM_VALIDADE IS NULL OR p.DATA_FIM_VALIDADE >= ?2)"
                            "           THEN 0 ELSE 1 END,"
                            "          m.ANO_FIM IS NULL, m.ANO_FIM"
                            " LIMIT 1");
  return statement.bind(1, account).bind(2, at.iso()).bind(3, std::int64_t{at.year()}).scalar();
}

db::Decimal balanceOf(NestedStatement& statement) {
  if (!statement.step()) return {};
  return statement.column(0).asDecimal() - statement.column(1).asDecimal();
}

// dateOperator is "<" (before the date) or "<=" (up to the date).
db::Value accountBalance(sqlite3* handle, std::span<const db::Value> a, const char* dateOperator) {
  if (a.size() < 2 || a[0].isNull() || a[1].isNull()) return {};
  const db::Value branch = a.size() > 2 ? a[2] : db::Value();
  NestedStatement statement(handle, std::string("SELECT DSUM(TOTAL_DEBITO), DSUM(TOTAL_CREDITO) FROM SALDO_CONTA"
                                                " WHERE CODIGO_CONTA_CONTABIL = ?1 AND DATA ") +
                                        dateOperator + " ?2 AND (?3 IS NULL OR COALESCE(ID_FILIAL, 0) = ?3 - 1)");
  statement.bind(1, a[0]).bind(2, isoDate(a[1])).bind(3, branch);
  return balanceOf(statement);
}

db::Value ledgerBalance(sqlite3* handle, std::span<const db::Value> a) {
  if (a[0].isNull() || a[1].isNull() || a[2].isNull() || a[11].isNull()) return {};
  NestedStatement statement(handle,
                            "SELECT DSUM(s.TOTAL_DEBITO), DSUM(s.TOTAL_CREDITO)"
                            "  FROM CONTA_CONTABIL c JOIN SALDO_CONTA s"
                            "    ON s.CODIGO_CONTA_CONTABIL = c.CODIGO_CONTA_CONTABIL"
                            " WHERE c.CODIGO_EMPRESA = ?4 AND c.CONTA BETWEEN ?1 AND ?2 AND s.DATA < ?3"
                            "   AND COALESCE(s.ID_FILIAL, 0) + 1 IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = 1)");
  statement.bind(1, a[0]).bind(2, a[1]).bind(3, isoDate(a[2])).bind(4, a[11]);
  return balanceOf(statement);
}

db::Value counterparts(sqlite3* handle, const db::Value& entry, const db::Value& item) {
  if (entry.isNull() || item.isNull()) return {};
  NestedStatement statement(handle,
                            "SELECT DISTINCT TRIM(c.CLASSIFICACAO)"
                            "  FROM ITEM_LANCAMENTO_CONTABIL i"
                            "  JOIN ITEM_LANCAMENTO_CONTABIL o"
                            "    ON o.ID_LANCAMENTO_CONTABIL = i.ID_LANCAMENTO_CONTABIL AND o.TIPO <> i.TIPO"
                            "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = o.CODIGO_CONTA_CONTABIL"
                            " WHERE i.ID_LANCAMENTO_CONTABIL = ?1 AND i.ID_ITEM_LANCAMENTO = ?2"
                            " ORDER BY 1");
  statement.bind(1, entry).bind(2, item);
  std::string text;
  while (statement.step()) {
    if (!text.empty()) text += ", ";
    text += statement.column(0).asText();
  }
  return text.empty() ? db::Value() : db::Value(text);
}

}  // namespace

void registerAccountFunctions(db::Connection& connection) {
  sqlite3* handle = connection.handle();
  registerSqlFunction(handle, "NIVEL", 1, [](sqlite3*, std::span<const db::Value> a) { return level(a[0]); },
                      Purity::Pure);
  registerSqlFunction(handle, "POSSUI_FILHOS", 1,
                      [](sqlite3* h, std::span<const db::Value> a) { return hasChildren(h, a[0]); });
  registerSqlFunction(handle, "PLANO_CONTABIL_REFERENCIAL", 2, [](sqlite3* h, std::span<const db::Value> a) {
    return referentialAccount(h, a[0], a[1]);
  });
  registerSqlFunction(handle, "SALDO_ANTERIOR", -1, [](sqlite3* h, std::span<const db::Value> a) {
    return a.size() >= 12 ? ledgerBalance(h, a) : accountBalance(h, a, "<");
  });
  registerSqlFunction(handle, "SALDO_ATUAL", -1,
                      [](sqlite3* h, std::span<const db::Value> a) { return accountBalance(h, a, "<="); });
  registerSqlFunction(handle, "CONTRA_PARTIDA", 2,
                      [](sqlite3* h, std::span<const db::Value> a) { return counterparts(h, a[0], a[1]); });
}

}  // namespace apuracao::erp
