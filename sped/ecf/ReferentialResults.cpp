#include "sped/ecf/ReferentialResults.h"

#include <map>
#include <optional>
#include <string_view>

#include "platform/db/Query.h"
#include "platform/db/Text.h"
#include "sped/ecf/ClosingDay.h"
#include "sped/ecf/EcfContext.h"

namespace apuracao::sped::ecf {
namespace {

db::Decimal decimalOf(const db::Value& value) { return value.isNull() ? db::Decimal() : value.asDecimal(); }

void bindPeriod(db::Query& query, const EcfContext& context, const TaxPeriod& period) {
  query.setParam("empresa", context.assessment.company);
  query.setParam("inicio", period.start);
  query.setParam("fim", period.end);
}

// How the layout reads the period: the days whose items count (the whole
// period, or up to layout 6 the closing day only), the referential rows whose
// validity counts (over the period, or up to layout 2 inside it), and where an
// account's code comes from (the mapping table, or up to layout 6 the row the
// server's function names at the period's start).
struct Reading {
  bool closingDayOnly = false;
  bool validInside = false;
  std::optional<db::Date> closingDay;

  // The condition on an entry's date column.
  [[nodiscard]] std::string days(std::string_view date) const {
    return std::string(date) + (closingDayOnly ? " = :encerramento" : " BETWEEN :inicio AND :fim");
  }
  // The condition on the validity of the referential rows of `alias` (p, or the view v).
  [[nodiscard]] std::string validity(std::string_view alias) const {
    const std::string start = std::string(alias) + ".DATA_INICIO_VALIDADE";
    const std::string end = "COALESCE(" + std::string(alias) + ".DATA_FIM_VALIDADE, :fim)";
    return validInside ? start + " >= :inicio AND " + end + " <= :fim" : start + " <= :inicio AND " + end + " >= :fim";
  }
};

Reading readingOf(const EcfContext& context, const TaxPeriod& period) {
  Reading reading;
  reading.closingDayOnly = !context.layout.since(7);
  reading.validInside = !context.layout.since(3);
  if (reading.closingDayOnly) reading.closingDay = closingDay(context, period);
  return reading;
}

void bindReading(db::Query& query, const Reading& reading) {
  if (reading.closingDay) query.setParam("encerramento", *reading.closingDay);
}

// The candidate codes with their texts, in code order (ordered here, whatever
// the server's collation); a code defined more than once takes its latest text.
std::map<std::string, ReferentialResult, std::less<>> candidateCodes(const EcfContext& context,
                                                                     const TaxPeriod& period, const Reading& reading) {
  const std::string source =
      !reading.closingDayOnly
          ? "  FROM CONTA_CONTABIL_REFERENCIAL r"
            "  JOIN PLANO_CONTAS_REFERENCIAL p ON p.ID_PLANO_CONTAS_REFERENCIAL = r.ID_PLANO_CONTAS_REFERENCIAL"
            "  JOIN CONTA_CONTABIL f ON f.CODIGO_CONTA_CONTABIL = r.CODIGO_CONTA_CONTABIL"
          : "  FROM CONTA_CONTABIL f"
            "  JOIN PLANO_CONTAS_REFERENCIAL p"
            "    ON p.ID_PLANO_CONTAS_REFERENCIAL = PLANO_CONTABIL_REFERENCIAL(f.CODIGO_CONTA_CONTABIL, :inicio)";
  db::Query query(context.connection,
                  "SELECT p.CODIGO, p.DESCRICAO, p.TIPO, NIVEL(p.CODIGO)" + source +
                      " WHERE f.CODIGO_EMPRESA = :empresa AND f.ATIVA = 1 AND " + reading.validity("p") +
                      "   AND SUBSTR(f.CLASSIFICACAO, 1, 1) IN ("
                      "       SELECT SUBSTR(c.CLASSIFICACAO, 1, 1) FROM CONTA_CONTABIL c"
                      "         JOIN ITEM_LANCAMENTO_CONTABIL i ON i.CODIGO_CONTA_CONTABIL = c.CODIGO_CONTA_CONTABIL"
                      "         JOIN LANCAMENTO_CONTABIL l ON l.ID_LANCAMENTO_CONTABIL = i.ID_LANCAMENTO_CONTABIL"
                      "        WHERE c.CODIGO_EMPRESA = :empresa AND c.GRUPO_CONTAS = 4 AND c.ATIVA = 1"
                      "          AND l.CODIGO_EMPRESA = :empresa AND l.ORIGEM = 9 AND " +
                      reading.days("l.DATA") +
                      ")"
                      " ORDER BY p.DATA_INICIO_VALIDADE DESC, p.ID_PLANO_CONTAS_REFERENCIAL DESC");
  bindPeriod(query, context, period);
  bindReading(query, reading);
  std::map<std::string, ReferentialResult, std::less<>> codes;
  for (query.open(); !query.eof(); query.next()) {
    std::string code(db::trimmed(query.field(0).asText()));
    if (codes.contains(code)) continue;
    ReferentialResult result{code, std::string(db::trimmed(query.field(1).asText())),
                             std::string(db::trimmed(query.field(2).asText())), query.field(3), {}};
    codes.emplace(std::move(code), std::move(result));
  }
  return codes;
}

// The period's movement of the result items by the referential code of their
// account, in code order.
std::map<std::string, db::Decimal, std::less<>> movementsByCode(const EcfContext& context, const TaxPeriod& period,
                                                                const Reading& reading) {
  // Debits and credits summed apart: SQL arithmetic on amounts would pass through floating point.
  db::Query query(context.connection,
                  "SELECT v.CONTA_REFERENCIAL,"
                  "       DSUM(CASE WHEN v.TIPO = 'C' THEN NULL ELSE v.VALOR_ITEM END),"
                  "       DSUM(CASE WHEN v.TIPO = 'C' THEN v.VALOR_ITEM END)"
                  "  FROM V_LANCAMENTO_CONTABIL v"
                  " WHERE v.CODIGO_EMPRESA = :empresa AND " +
                      reading.days("v.DATA") +
                      "   AND v.GRUPO_CONTAS = 4 AND v.ORIGEM <> 9 AND v.CONTA_REFERENCIAL IS NOT NULL AND " +
                      reading.validity("v") +
                      " GROUP BY v.CONTA_REFERENCIAL");
  bindPeriod(query, context, period);
  bindReading(query, reading);
  std::map<std::string, db::Decimal, std::less<>> movements;
  for (query.open(); !query.eof(); query.next())
    movements[std::string(db::trimmed(query.field(0).asText()))] +=
        decimalOf(query.field(1)) - decimalOf(query.field(2));
  return movements;
}

}  // namespace

std::vector<ReferentialResult> referentialResults(const EcfContext& context, const TaxPeriod& period) {
  const Reading reading = readingOf(context, period);
  std::vector<ReferentialResult> results;
  // Up to layout 6 the movement is that of the closing day: none without a closing.
  if (reading.closingDayOnly && !reading.closingDay) return results;
  std::map<std::string, ReferentialResult, std::less<>> codes = candidateCodes(context, period, reading);
  if (codes.empty()) return results;
  const std::map<std::string, db::Decimal, std::less<>> movements = movementsByCode(context, period, reading);
  for (auto& [code, result] : codes) {
    // The codes beginning with this one follow it in code order.
    for (auto it = movements.lower_bound(code); it != movements.end() && it->first.starts_with(code); ++it)
      result.movement += it->second;
    if (!result.movement.isZero()) results.push_back(std::move(result));
  }
  return results;
}

}  // namespace apuracao::sped::ecf
