/*
 * Writes the consolidated balances of block K. Three reads come first: the assessment's
 * eliminations in id order, the set of accounts named as a counter-account, and the linked
 * other-company balances per chart account. writeK300 then walks the chart in order. For each
 * analytic account of groups 1 to 4 it writes one K300 per elimination type, and after each of
 * them the account's K310 rows with their K315 rows nested beneath.
 */
#include "sped/ecd/ConsolidatedBalanceRecords.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "sped/SpedFormat.h"
#include "sped/ecd/ConsolidationRecords.h"

namespace apuracao::sped::ecd {
namespace {

// One ECD_VALOR_ELIMINADO row as writeK300 and writeEliminations read it. `account` is the chart
// account the value is eliminated from, and `type` is used as the K300/K310 indicator.
struct Elimination {
  std::int64_t account = 0;
  db::Value participant;  // EMPRESA_PARTICIPANTE
  db::Value counterCode;  // trimmed classification of CONTRA_PARTIDA; null without one
  db::Decimal value;
  std::string type;       // "D" or "C"
};

std::vector<Elimination> eliminations(const EcdContext& context) {
  // The LEFT JOIN keeps eliminations whose CONTRA_PARTIDA is null or has no chart account, so
  // counterCode comes back null for them.
  db::Query query(context.connection,
                  "SELECT v.CODIGO_CONTA_CONTABIL, v.EMPRESA_PARTICIPANTE, TRIM(c.CLASSIFICACAO), v.VALOR, v.TIPO"
                  "  FROM ECD_VALOR_ELIMINADO v"
                  "  LEFT JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = v.CONTRA_PARTIDA"
                  " WHERE v.ID_APURACAO_CONTABIL = :apuracao ORDER BY v.ID_ECD_VALOR_ELIMINADO");
  query.setParam("apuracao", context.assessmentId);
  std::vector<Elimination> rows;
  for (query.open(); !query.eof(); query.next())
    rows.push_back({query.field(0).asInt(), query.field(1), query.field(2),
                    query.field(3).isNull() ? db::Decimal() : query.field(3).asDecimal(), query.field(4).asText()});
  return rows;
}

// Accounts in this set keep their K300 line even when the consolidated value rounds to zero.
std::set<std::int64_t> counterAccounts(const EcdContext& context) {
  db::Query query(context.connection,
                  "SELECT DISTINCT CONTRA_PARTIDA FROM ECD_VALOR_ELIMINADO"
                  " WHERE ID_APURACAO_CONTABIL = :apuracao AND CONTRA_PARTIDA IS NOT NULL");
  query.setParam("apuracao", context.assessmentId);
  std::set<std::int64_t> accounts;
  for (query.open(); !query.eof(); query.next()) accounts.insert(query.field(0).asInt());
  return accounts;
}

// The balances at the period's end of the other companies' accounts linked
// to each chart account, over the branches of value list 4.
std::map<std::int64_t, db::Decimal> linkedBalances(const EcdContext& context) {
  // Sums every SALDO_CONTA row up to the period's end, with no start date, so the result is a
  // closing balance. Rows without a branch count as branch 0 in the value-list test.
  db::Query query(context.connection,
                  "SELECT l.CODIGO_CONTA_CONTABIL, DSUM(s.TOTAL_DEBITO), DSUM(s.TOTAL_CREDITO)"
                  "  FROM ECD_CONTA_CONSOLIDADA l"
                  "  JOIN SALDO_CONTA s ON s.CODIGO_CONTA_CONTABIL = l.CONTA_CONSOLIDADA"
                  " WHERE l.ID_APURACAO_CONTABIL = :apuracao AND s.DATA <= :fim"
                  "   AND COALESCE(s.ID_FILIAL, 0) IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)"
                  " GROUP BY l.CODIGO_CONTA_CONTABIL");
  query.setParam("apuracao", context.assessmentId);
  query.setParam("fim", context.finalDate);
  query.setParam("lista", lists::kConsolidatedBranches);
  const auto amount = [&query](int column) {
    const db::Value value = query.field(column);
    return value.isNull() ? db::Decimal() : value.asDecimal();
  };
  std::map<std::int64_t, db::Decimal> balances;
  // Each balance is debits minus credits, so a credit-side balance is negative. For example, 500
  // debit and 800 credit gives −300.
  for (query.open(); !query.eof(); query.next()) balances[query.field(0).asInt()] = amount(1) - amount(2);
  return balances;
}

// Writes every elimination of `account` as a K310, in query order. Under each K310 it writes a
// K315 for each elimination of the same account with the same participant and a counter-account,
// the K310's own row included.
void writeEliminations(const EcdContext& context, const std::vector<Elimination>& all, std::int64_t account) {
  for (const Elimination& k310 : all) {
    if (k310.account != account) continue;
    context.writer.write("K310", zeroPadded(context.company, kCompanyCodeDigits), amount(k310.value.rounded(2)),
                         k310.type);
    for (const Elimination& k315 : all) {
      // A K310 with a null participant gets no K315 rows. A row without a counter classification
      // is skipped.
      if (k315.account != account || k310.participant.isNull() || k315.participant != k310.participant ||
          k315.counterCode.isNull())
        continue;
      context.writer.write("K315", zeroPadded(k315.participant, kCompanyCodeDigits), k315.counterCode,
                           amount(k315.value.rounded(2)),
                           k315.type == "D" ? "C" : k315.type == "C" ? "D" : "");
    }
  }
}

}  // namespace

void writeK300(const EcdContext& context, const AccountAggregate& period) {
  const std::vector<Elimination> all = eliminations(context);
  const std::set<std::int64_t> counters = counterAccounts(context);
  const std::map<std::int64_t, db::Decimal> linked = linkedBalances(context);

  for (std::size_t i = 0; i < context.chart.size(); ++i) {
    const Account& account = context.chart[i];
    // Synthetic accounts and groups outside 1 to 4 get no K300 line.
    if (account.hasChildren || account.group < 1 || account.group > 4) continue;
    // `period` is indexed like the chart, so `i` picks the same account in both.
    db::Decimal aggregated = period[i].final();
    if (const auto other = linked.find(account.id); other != linked.end()) aggregated += other->second;

    // One row per elimination type; an account without eliminations has one with 0 "D".
    std::map<std::string, db::Decimal> byType;
    // Sums the values per type. std::map then visits "C" before "D".
    for (const Elimination& row : all)
      if (row.account == account.id) byType[row.type] += row.value;
    if (byType.empty()) byType["D"] = db::Decimal();

    for (const auto& [type, eliminated] : byType) {
      // A "D" elimination is subtracted and a "C" one is added. For example, an aggregated 100
      // with "C" 30 gives 130, and with "D" 30 gives 70.
      const db::Decimal consolidated = aggregated - (type == "C" ? -eliminated : eliminated);
      const db::Decimal written = consolidated.abs().rounded(2);
      // The zero test uses the value as written. A consolidated 0.004 rounds to 0.00 and the line
      // is dropped, unless the account is a counter-account.
      if (written.isZero() && !counters.contains(account.id)) continue;
      context.writer.begin("K300")
          .field(account.code)
          .field(absoluteAmount(aggregated))
          .field(debitCredit(aggregated))
          .field(amount(eliminated.rounded(2)))
          .field(type)
          .field(absoluteAmount(consolidated))
          .field(debitCredit(consolidated))
          .end();
      // Every K300 line written for the account is followed by all of that account's K310/K315
      // rows.
      writeEliminations(context, all, account.id);
    }
  }
  context.progress("K300");
}

}  // namespace apuracao::sped::ecd
