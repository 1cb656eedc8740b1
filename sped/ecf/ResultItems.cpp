/*
 * Keeps two lazily filled caches for one company on one connection: the result accounts' daily
 * debit and credit sums, and the referential mappings. days reads again only when asked for days
 * outside what it holds. Each read replaces the whole cache object in place, so references
 * returned earlier stay on the same object and see the new contents.
 */
#include "sped/ecf/ResultItems.h"

#include <algorithm>

#include "platform/db/Query.h"
#include "platform/db/Text.h"

namespace apuracao::sped::ecf {
const DailyMovements<std::int64_t>& ResultItems::days(db::Date from, db::Date to) {
  // Example: after a read of days 1 to 90, a request for 60 to 120 reads 1 to 120, so the days
  // asked for first stay covered.
  if (read_ && read_->first <= from && read_->second >= to) return days_;
  if (read_) {
    from = std::min(from, read_->first);
    to = std::max(to, read_->second);
  }
  // Debits and credits summed apart: SQL arithmetic on amounts would pass through floating point.
  db::Query query(connection_,
                  "SELECT i.CODIGO_CONTA_CONTABIL, l.DATA,"
                  "       DSUM(CASE WHEN i.TIPO = 'D' THEN i.VALOR END), DSUM(CASE WHEN i.TIPO = 'C' THEN i.VALOR END)"
                  "  FROM LANCAMENTO_CONTABIL l"
                  "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                  "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = i.CODIGO_CONTA_CONTABIL"
                  " WHERE l.CODIGO_EMPRESA = :empresa AND l.DATA BETWEEN :inicio AND :fim AND l.ORIGEM <> 9"
                  "   AND c.GRUPO_CONTAS = 4"
                  " GROUP BY i.CODIGO_CONTA_CONTABIL, l.DATA");
  query.setParam("empresa", company_);
  query.setParam("inicio", from);
  query.setParam("fim", to);
  DailyMovements<std::int64_t> days;
  for (query.open(); !query.eof(); query.next())
    days.add(query.integer(0), query.field(1).asDate(), query.decimal(2), query.decimal(3));
  days_ = std::move(days);
  read_ = std::pair{from, to};
  return days_;
}

const std::vector<ReferentialMapping>& ResultItems::mappings() {
  // Read on the first call only. The rows are every mapping of every account of the company,
  // active or not, with no validity filter; ReferentialResults::of tests validity per period.
  if (mappings_) return *mappings_;
  db::Query query(connection_,
                  "SELECT r.CODIGO_CONTA_CONTABIL, r.ANO_FIM, p.CODIGO, p.DATA_INICIO_VALIDADE, p.DATA_FIM_VALIDADE"
                  "  FROM CONTA_CONTABIL_REFERENCIAL r"
                  "  JOIN PLANO_CONTAS_REFERENCIAL p ON p.ID_PLANO_CONTAS_REFERENCIAL = r.ID_PLANO_CONTAS_REFERENCIAL"
                  "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = r.CODIGO_CONTA_CONTABIL"
                  " WHERE c.CODIGO_EMPRESA = :empresa"
                  " ORDER BY r.CODIGO_CONTA_CONTABIL, r.ID_CONTA_CONTABIL_REFERENCIAL");
  query.setParam("empresa", company_);
  std::vector<ReferentialMapping> mappings;
  for (query.open(); !query.eof(); query.next()) {
    ReferentialMapping& m = mappings.emplace_back();
    m.account = query.field(0).asInt();
    // A null ANO_FIM or DATA_FIM_VALIDADE leaves the optional empty.
    if (!query.field(1).isNull()) m.lastYear = static_cast<int>(query.field(1).asInt());
    m.code = std::string(db::trimmed(query.field(2).asText()));
    m.validFrom = query.field(3).asDate();
    if (!query.field(4).isNull()) m.validTo = query.field(4).asDate();
  }
  mappings_ = std::move(mappings);
  return *mappings_;
}

}  // namespace apuracao::sped::ecf
