/*
 * Builds each period's L300 lines in memory from what load reads once: the referential rows for
 * each mapping day, the days on which each first-level class had closing items, and pointers to
 * the run's result items and mappings held by context.results. load must run first. It widens its
 * date range to take in every closing day it finds, so those reads cover every day daysOf can
 * return. of then applies counts and daysOf for the layout and adds the mappings' movements into
 * each kept code by code prefix.
 */
#include "sped/ecf/ReferentialResults.h"

#include <algorithm>

#include "platform/db/Query.h"
#include "platform/db/Text.h"
#include "sped/ecf/ClosingDay.h"
#include "sped/ecf/EcfContext.h"

namespace apuracao::sped::ecf {
namespace {

std::string trimmedText(const db::Value& value) { return std::string(db::trimmed(value.asText())); }
std::optional<db::Date> dateOf(const db::Value& value) {
  return value.isNull() ? std::nullopt : std::optional<db::Date>(value.asDate());
}

}  // namespace

ReferentialResults ReferentialResults::load(const EcfContext& context, std::span<const TaxPeriod> periods) {
  ReferentialResults results;
  if (periods.empty()) return results;
  results.closingDayOnly_ = !context.layout.since(7);
  results.validInside_ = !context.layout.since(3);
  const PeriodRange covered = rangeOf(periods);
  db::Date from = covered.from;
  db::Date to = covered.to;
  for (const TaxPeriod& period : periods) {
    if (!results.closingDayOnly_) continue;
    if (const auto day = closingDay(context, period)) {
      // Keyed by PER_APUR. A period with no closing day gets no entry here, and daysOf then gives
      // it no days.
      results.closingDays_.emplace(period.code, *day);
      from = std::min(from, *day);
      to = std::max(to, *day);
    }
  }
  const std::int64_t company = context.assessment.company;

  // The candidates: from the mapping table, or the server's row at each period's start.
  // A code defined more than once takes the text of its latest definition, the first read.
  const auto readCandidates = [&](std::optional<db::Date> mappedAt) {
    // With a day, each active account gets the row the server function names for it at that day.
    // Without one, every mapping row of an active account is read, so one code can appear once per
    // mapped account.
    db::Query query(context.connection,
                    std::string("SELECT p.CODIGO, p.DESCRICAO, p.TIPO, NIVEL(p.CODIGO), p.DATA_INICIO_VALIDADE,"
                                " p.DATA_FIM_VALIDADE, SUBSTR(f.CLASSIFICACAO, 1, 1)") +
                        (mappedAt ? "  FROM CONTA_CONTABIL f"
                                    "  JOIN PLANO_CONTAS_REFERENCIAL p ON p.ID_PLANO_CONTAS_REFERENCIAL ="
                                    "       PLANO_CONTABIL_REFERENCIAL(f.CODIGO_CONTA_CONTABIL, :dia)"
                                  : "  FROM CONTA_CONTABIL_REFERENCIAL r"
                                    "  JOIN PLANO_CONTAS_REFERENCIAL p"
                                    "    ON p.ID_PLANO_CONTAS_REFERENCIAL = r.ID_PLANO_CONTAS_REFERENCIAL"
                                    "  JOIN CONTA_CONTABIL f ON f.CODIGO_CONTA_CONTABIL = r.CODIGO_CONTA_CONTABIL") +
                        " WHERE f.CODIGO_EMPRESA = :empresa AND f.ATIVA = 1"
                        " ORDER BY p.DATA_INICIO_VALIDADE DESC, p.ID_PLANO_CONTAS_REFERENCIAL DESC");
    query.setParam("empresa", company);
    if (mappedAt) query.setParam("dia", *mappedAt);
    std::vector<Candidate> candidates;
    for (query.open(); !query.eof(); query.next()) {
      const std::string firstClass = query.field(6).asText();
      candidates.push_back({{trimmedText(query.field(0)), trimmedText(query.field(1)), trimmedText(query.field(2)),
                             query.field(3), {}},
                            {query.field(4).asDate(), dateOf(query.field(5))},
                            firstClass.empty() ? '\0' : firstClass.front()});
    }
    return candidates;
  };
  // Periods that share a start day share one read. Later layouts keep a single list under the
  // default date.
  if (results.closingDayOnly_) {
    for (const TaxPeriod& period : periods)
      if (!results.candidates_.contains(period.start))
        results.candidates_.emplace(period.start, readCandidates(period.start));
  } else {
    results.candidates_.emplace(db::Date(), readCandidates(std::nullopt));
  }

  // The days with closing items on active result accounts, by the accounts' first class.
  {
    // Only class and day matter here: DISTINCT drops repeats and add gets empty amounts, since of
    // only tests the truth of movement for a class over its days.
    db::Query query(context.connection,
                    "SELECT DISTINCT SUBSTR(c.CLASSIFICACAO, 1, 1), l.DATA FROM CONTA_CONTABIL c"
                    "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.CODIGO_CONTA_CONTABIL = c.CODIGO_CONTA_CONTABIL"
                    "  JOIN LANCAMENTO_CONTABIL l ON l.ID_LANCAMENTO_CONTABIL = i.ID_LANCAMENTO_CONTABIL"
                    " WHERE c.CODIGO_EMPRESA = :empresa AND c.GRUPO_CONTAS = 4 AND c.ATIVA = 1"
                    "   AND l.CODIGO_EMPRESA = :empresa AND l.ORIGEM = 9 AND l.DATA BETWEEN :inicio AND :fim");
    query.setParam("empresa", company);
    query.setParam("inicio", from);
    query.setParam("fim", to);
    for (query.open(); !query.eof(); query.next()) {
      const std::string firstClass = query.field(0).asText();
      results.closedClasses_.add(firstClass.empty() ? '\0' : firstClass.front(), query.field(1).asDate(), {}, {});
    }
  }

  // The result items, by account and day, with the accounts' mappings.
  results.days_ = &context.results.days(from, to);
  // Both pointers lead into context.results. Its days cache is refilled in place by a later, wider
  // read, and its mappings are read once per run.
  results.mappings_ = &context.results.mappings();
  return results;
}

bool ReferentialResults::counts(const Validity& validity, const TaxPeriod& period) const {
  const db::Date end = validity.to.value_or(period.end);
  // Example in days: for period 1 to 90 and a validity from 10 with no end, the end is taken as
  // 90. The inside test of layouts 1 and 2 passes, while the covering test fails because 10 is
  // after 1.
  return validInside_ ? validity.from >= period.start && end <= period.end
                      : validity.from <= period.start && end >= period.end;
}

std::optional<std::pair<db::Date, db::Date>> ReferentialResults::daysOf(const TaxPeriod& period) const {
  if (!closingDayOnly_) return std::pair{period.start, period.end};
  const auto day = closingDays_.find(period.code);
  if (day == closingDays_.end()) return std::nullopt;
  return std::pair{day->second, day->second};
}

std::vector<ReferentialResult> ReferentialResults::of(const TaxPeriod& period) const {
  std::vector<ReferentialResult> results;
  const auto days = daysOf(period);
  // Up to layout 6 the movement is that of the closing day: none without a closing.
  if (!days) return results;
  const auto candidates = candidates_.find(closingDayOnly_ ? period.start : db::Date());
  if (candidates == candidates_.end()) return results;

  // Ordered here, whatever the server's collation.
  std::map<std::string, ReferentialResult, std::less<>> codes;
  for (const Candidate& candidate : candidates->second) {
    // Rows come newest first, so each code takes its newest row that counts for the period. Rows
    // failing counts are passed over without claiming the code.
    if (!counts(candidate.validity, period) || codes.contains(candidate.text.code)) continue;
    // The test uses the row's mapped account class. A code skipped here can still be taken from a
    // later row of the same code whose account lies in a closed class.
    if (!closedClasses_.movement(candidate.firstClass, days->first, days->second)) continue;
    codes.emplace(candidate.text.code, candidate.text);
  }
  if (codes.empty()) return results;
  // Each mapping in force brings its account's items under its code.
  std::map<std::string, db::Decimal, std::less<>> byCode;
  // Every mapping valid for the period adds its account's movement to its own code. An account
  // with several valid mappings adds to each of their codes.
  for (const ReferentialMapping& mapping : *mappings_) {
    if (!counts({mapping.validFrom, mapping.validTo}, period)) continue;
    if (const auto movement = days_->movement(mapping.account, days->first, days->second))
      byCode[mapping.code] += *movement;
  }
  // Example: code 3.01 takes 3.01 and 3.01.05 from byCode and stops at 3.02, the first key that
  // does not start with it. Starting at lower_bound keeps the scan to that run.
  for (auto& [code, result] : codes) {
    // The codes beginning with this one follow it in code order.
    for (auto it = byCode.lower_bound(code); it != byCode.end() && it->first.starts_with(code); ++it)
      result.movement += it->second;
    if (!result.movement.isZero()) results.push_back(std::move(result));
  }
  return results;
}

}  // namespace apuracao::sped::ecf
