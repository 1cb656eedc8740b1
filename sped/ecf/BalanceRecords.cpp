#include "sped/ecf/BalanceRecords.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "data/SessionQueries.h"
#include "platform/db/Query.h"
#include "platform/db/Text.h"
#include "sped/SpedFormat.h"
#include "sped/ecf/ClosingDay.h"
#include "sped/ecf/DailyMovements.h"
#include "sped/ecf/EcfContext.h"
#include "sped/ecf/JustificationRecords.h"
#include "sped/ecf/SignedAmount.h"
#include "sped/ecf/TaxPeriods.h"

namespace apuracao::sped::ecf {
namespace {

// K156's codes: each account's referential mappings still in force (ANO_FIM null), codes in order.
std::multimap<std::int64_t, std::string> mappedCodes(const EcfContext& context) {
  std::vector<std::pair<std::int64_t, std::string>> inForce;
  for (const ReferentialMapping& mapping : context.results.mappings())
    if (!mapping.lastYear) inForce.emplace_back(mapping.account, mapping.code);
  std::ranges::sort(inForce);
  return {inForce.begin(), inForce.end()};
}

// The days each account has daily balance rows on, over the company's branches:
// K156 is written for an account with rows in its period.
DailyMovements<std::int64_t> balanceRowDays(const EcfContext& context, const PeriodRange& range) {
  db::Query query(context.connection,
                  "SELECT s.CODIGO_CONTA_CONTABIL, s.DATA, DSUM(s.TOTAL_DEBITO), DSUM(s.TOTAL_CREDITO) FROM SALDO_CONTA s"
                  "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = s.CODIGO_CONTA_CONTABIL"
                  " WHERE c.CODIGO_EMPRESA = :empresa AND s.DATA BETWEEN :inicio AND :fim"
                  "   AND COALESCE(s.ID_FILIAL, 0) IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)"
                  " GROUP BY s.CODIGO_CONTA_CONTABIL, s.DATA");
  query.setParam("empresa", context.assessment.company);
  query.setParam("inicio", range.from);
  query.setParam("fim", range.to);
  query.setParam("lista", kBranchList);
  DailyMovements<std::int64_t> days;
  for (query.open(); !query.eof(); query.next())
    days.add(query.integer(0), query.field(1).asDate(), query.decimal(2), query.decimal(3));
  return days;
}

// K155 and, after each, its K156 lines.
std::vector<BalanceLine> writeK155(const EcfContext& context, const TaxPeriod& period,
                                   const std::multimap<std::int64_t, std::string>& referential,
                                   const DailyMovements<std::int64_t>& balanceRows) {
  const ecd::AccountAggregate& aggregate = context.aggregates.of(period.start, period.end);
  std::vector<BalanceLine> lines;
  for (std::size_t i = 0; i < context.chart.size(); ++i) {
    const ecd::Account& account = context.chart[i];
    if (!account.active || account.hasChildren || !account.passesLevelRule() || account.group < 1 ||
        account.group > 3)
      continue;
    const ecd::AccountTotals& totals = aggregate[i];
    if (!totals.isActive()) continue;
    if (totals.opening().isZero() && totals.debit().isZero() && totals.credit().isZero()) continue;
    const BalanceLine& line =
        lines.emplace_back(BalanceLine{account.code, totals.opening(), totals.debit(), totals.credit(), totals.final()});
    try {
      SpedWriter& writer = context.writer;
      writer.begin("K155").field(line.account).emptyField();
      signedAmount(writer, line.opening);
      writer.field(line.debit).field(line.credit);
      signedAmount(writer, line.final);
      writer.end();
      if (!balanceRows.movement(account.id, period.start, period.end)) continue;
      const auto [first, last] = referential.equal_range(account.id);
      for (auto it = first; it != last; ++it) {
        // Up to layout 4 the mapping carries the final balance only.
        writer.begin("K156").field(it->second);
        if (context.layout.since(5)) {
          signedAmount(writer, line.opening);
          writer.field(line.debit.abs()).field(line.credit.abs());
        }
        signedAmount(writer, line.opening + totals.movement());
        writer.end();
      }
    } catch (const std::range_error& error) {
      // The first record a balance reaches: name the account whose entries to look at.
      throw std::range_error("Conta " + account.code + ": " + error.what());
    }
  }
  return lines;
}

// K355's accounts: the active result accounts with items of entries of the
// period that are not closing entries, every branch; debits and credits summed
// once per item, whatever number of referential mappings the account has. An
// account is left out only when all its mappings ended in another year than
// the period's start year. In chart (classification) order.
std::map<std::size_t, db::Decimal> resultMovements(const EcfContext& context, const TaxPeriod& period,
                                                   const DailyMovements<std::int64_t>& results) {
  const int year = period.start.year();
  std::map<std::int64_t, bool> inForce;  // accounts with mappings: whether one is in force in the year
  for (const ReferentialMapping& mapping : context.results.mappings()) {
    bool& any = inForce[mapping.account];
    any = any || !mapping.lastYear || *mapping.lastYear == year;
  }
  std::map<std::size_t, db::Decimal> movements;
  results.forEachKey([&](std::int64_t accountId) {
    const auto index = context.chart.indexOf(accountId);
    if (!index || !context.chart[*index].active) return;
    if (const auto mapped = inForce.find(accountId); mapped != inForce.end() && !mapped->second) return;
    if (auto movement = results.movement(accountId, period.start, period.end)) movements[*index] = *movement;
  });
  return movements;
}

// K356's referential code of each result account closed on `day`: the
// account's referential account at the period's start, valid over the whole
// period (up to layout 3: whose validity lies inside the period), under the
// level rule (the code's level, the account's parent).
std::map<std::int64_t, std::string> closedResultCodes(const EcfContext& context, const TaxPeriod& period,
                                                      db::Date day) {
  const std::string validity = context.layout.since(4)
                                   ? "p.DATA_INICIO_VALIDADE <= :inicio AND COALESCE(p.DATA_FIM_VALIDADE, :hoje) >= :fim"
                                   : "p.DATA_INICIO_VALIDADE >= :inicio AND COALESCE(p.DATA_FIM_VALIDADE, :hoje) <= :fim";
  db::Query query(context.connection,
                  "SELECT c.CODIGO_CONTA_CONTABIL, p.CODIGO, NIVEL(p.CODIGO)"
                  "  FROM CONTA_CONTABIL c"
                  "  JOIN PLANO_CONTAS_REFERENCIAL p"
                  "    ON p.ID_PLANO_CONTAS_REFERENCIAL = PLANO_CONTABIL_REFERENCIAL(c.CODIGO_CONTA_CONTABIL, :inicio)"
                  " WHERE c.CODIGO_EMPRESA = :empresa AND c.GRUPO_CONTAS = 4 AND c.ATIVA = 1"
                  "   AND " + validity +
                  "   AND EXISTS (SELECT 1 FROM ITEM_LANCAMENTO_CONTABIL i"
                  "                 JOIN LANCAMENTO_CONTABIL l ON l.ID_LANCAMENTO_CONTABIL = i.ID_LANCAMENTO_CONTABIL"
                  "                WHERE i.CODIGO_CONTA_CONTABIL = c.CODIGO_CONTA_CONTABIL"
                  "                  AND l.ORIGEM = 9 AND l.DATA = :encerramento)");
  query.setParam("empresa", context.assessment.company);
  query.setParam("inicio", period.start);
  query.setParam("fim", period.end);
  query.setParam("hoje", data::DataHoraServidor(context.connection).date());
  query.setParam("encerramento", day);
  std::map<std::int64_t, std::string> codes;
  for (query.open(); !query.eof(); query.next()) {
    const auto index = context.chart.indexOf(query.field(0).asInt());
    if (!index) continue;
    const bool levelRule = query.field(2).asInt() == 1 || context.chart[*index].hasParent;
    if (levelRule) codes.emplace(query.field(0).asInt(), std::string(db::trimmed(query.field(1).asText())));
  }
  return codes;
}

// Up to layout 4, K356 carries each account's balance before the closing:
// its balance before the period's last day (the company's branches) and the
// movement of the closing day's entries that are not closing entries.
std::map<std::size_t, db::Decimal> balancesBeforeClosing(const EcfContext& context, const TaxPeriod& period,
                                                          db::Date day) {
  std::map<std::size_t, db::Decimal> balances;
  const ecd::AccountAggregate& atEnd = context.aggregates.of(period.end, period.end);
  for (std::size_t i = 0; i < context.chart.size(); ++i) balances[i] = atEnd[i].opening();
  db::Query query(context.connection,
                  "SELECT i.CODIGO_CONTA_CONTABIL,"
                  "       DSUM(CASE WHEN i.TIPO = 'D' THEN i.VALOR END), DSUM(CASE WHEN i.TIPO = 'C' THEN i.VALOR END)"
                  "  FROM LANCAMENTO_CONTABIL l"
                  "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                  " WHERE l.CODIGO_EMPRESA = :empresa AND l.DATA = :encerramento AND l.ORIGEM <> 9"
                  " GROUP BY i.CODIGO_CONTA_CONTABIL");
  query.setParam("empresa", context.assessment.company);
  query.setParam("encerramento", day);
  for (query.open(); !query.eof(); query.next())
    if (const auto index = context.chart.indexOf(query.field(0).asInt()))
      balances[*index] += query.decimal(1) - query.decimal(2);
  return balances;
}

// K355 and, after each, its K356 line.
std::vector<ResultLine> writeK355(const EcfContext& context, const TaxPeriod& period,
                                  const DailyMovements<std::int64_t>& results) {
  const std::optional<db::Date> day = closingDay(context, period);
  const std::map<std::int64_t, std::string> closed =
      day ? closedResultCodes(context, period, *day) : std::map<std::int64_t, std::string>();
  const std::map<std::size_t, db::Decimal> beforeClosing =
      day && !context.layout.since(5) ? balancesBeforeClosing(context, period, *day)
                                      : std::map<std::size_t, db::Decimal>();
  std::vector<ResultLine> lines;
  for (const auto& [index, movement] : resultMovements(context, period, results)) {
    const ecd::Account& account = context.chart[index];
    lines.push_back({account.code, movement});
    SpedWriter& writer = context.writer;
    writer.begin("K355").field(account.classification).emptyField();
    signedAmount(writer, movement);
    writer.end();
    if (const auto code = closed.find(account.id); code != closed.end()) {
      writer.begin("K356").field(code->second);
      signedAmount(writer, context.layout.since(5) ? movement : beforeClosing.at(index));
      writer.end();
    }
  }
  return lines;
}

}  // namespace

void writeBlockK(const EcfContext& context) {
  context.progress("K001");
  const std::vector<TaxPeriod> taxPeriods = balancePeriods(context.assessment, context.layout);
  // Without a tax period (no full bookkeeping) the block holds no data.
  context.writer.write("K001", taxPeriods.empty() ? "1" : "0");
  std::vector<PeriodBalances> periods;
  if (!taxPeriods.empty()) {
    // What the periods read is read once, for the range they all lie in.
    const PeriodRange range = rangeOf(taxPeriods);
    const auto referential = mappedCodes(context);
    const DailyMovements<std::int64_t> balanceRows = balanceRowDays(context, range);
    const DailyMovements<std::int64_t>& results = context.results.days(range.from, range.to);
    for (const TaxPeriod& period : taxPeriods) {
      context.writer.write("K030", spedDate(period.start), spedDate(period.end), period.code);
      PeriodBalances& balances = periods.emplace_back(PeriodBalances{period.code, {}, {}});
      balances.balances = writeK155(context, period, referential, balanceRows);
      balances.results = writeK355(context, period, results);
      context.progress("K355");
    }
  }
  if (context.layout.has("K915") && !context.assessment.justification.empty()) writeJustifications(context, periods);
  context.writer.writeClosing("K990");
}

}  // namespace apuracao::sped::ecf
