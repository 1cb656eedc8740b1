// The closing periods of the J005 query: the company's closings (not
// cancelled) dated in the period, and the latest closing of the same period
// one year earlier, marked as the previous period. They drive the result
// balances of the pre-pass and the statements of block J.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/db/Date.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecd {

struct ClosingPeriod {
  db::Date start;        // the fiscal-year configuration's DATA_INICIO (DT_INI)
  db::Date end;          // its DATA_FINAL (DT_FIN)
  db::Date closingDate;  // the closing's DATA_BASE
  bool previousPeriod = false;  // PERIODO_ANTERIOR 1: the year before, not written
};

// Ordered by closing date, then start and end; the size is QTDE_LINHA.
std::vector<ClosingPeriod> closingPeriods(db::Connection& connection, std::int64_t company, db::Date initialDate,
                                          db::Date finalDate);

}  // namespace apuracao::sped::ecd
