/*
 * Recomputes the derived lines of one L210 period, or of every period an assessment has.
 * PeriodLines loads a period's rows for the L210 tables named in kL210. The totals are then
 * computed from its sums and single values, and the lines are written back through the same
 * connection. RecalculaPeriodosL210 runs RecalculaColunaL210 once per stored period inside its own
 * transaction.
 */
#include "assessment/L210Totals.h"

#include <utility>
#include <vector>

#include "assessment/PeriodLines.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace apuracao::assessment {
namespace {

constexpr LineTables kL210{"APURACAO_L210", "ID_APURACAO_L210", "TIPO_LANCAMENTO_L210", "ID_TIPO_LANCAMENTO_L210"};

void storeComputed(PeriodLines& lines, int code, const db::Decimal& valor) {
  // A line whose catalogue type is anything other than "CNA" keeps its value, even though a value
  // was computed for it.
  if (lines.tipo(code) == "CNA") lines.store(code, valor);
}

}  // namespace

void RecalculaColunaL210(db::Connection& connection, std::int64_t idApuracaoContabil, const db::Date& dataInicial,
                         const db::Date& dataFinal) {
  db::Transaction transaction(connection);
  PeriodLines lines(connection, kL210, idApuracaoContabil, dataInicial, dataFinal);
  const db::Decimal own = lines.s("2", "29") - lines.v(30);
  const db::Decimal resold = lines.s("33", "35") - lines.v(36);
  const db::Decimal services = lines.s("39", "64") - lines.v(65);
  const db::Decimal goods = own + resold + services + lines.s("67", "68");
  const db::Decimal other = lines.s("71", "93") - lines.s("94", "96") + lines.v(97);
  storeComputed(lines, 31, own);
  storeComputed(lines, 37, resold);
  storeComputed(lines, 66, services);
  storeComputed(lines, 69, goods);
  storeComputed(lines, 98, other);
  storeComputed(lines, 99, goods + other);
  lines.write(connection);
  transaction.commit();
}

void RecalculaPeriodosL210(db::Connection& connection, std::int64_t idApuracaoContabil) {
  db::Transaction transaction(connection);
  db::Query query(connection,
                  "SELECT DISTINCT DATA_INICIAL, DATA_FINAL FROM APURACAO_L210 WHERE ID_APURACAO_CONTABIL = :apuracao");
  query.setParam("apuracao", idApuracaoContabil);
  std::vector<std::pair<db::Date, db::Date>> periods;
  // Every period is read into the vector, and the query closed, before any period's rows are
  // rewritten.
  for (query.open(); !query.eof(); query.next()) periods.emplace_back(query.field(0).asDate(), query.field(1).asDate());
  query.close();
  for (const auto& [start, end] : periods) RecalculaColunaL210(connection, idApuracaoContabil, start, end);
  transaction.commit();
}

}  // namespace apuracao::assessment
