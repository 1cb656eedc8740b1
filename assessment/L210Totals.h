// The six computed lines of one L210 period (cost of goods and services):
//   31 = S(2, 29) - V(30)    37 = S(33, 35) - V(36)    66 = S(39, 64) - V(65)
//   69 = 31 + 37 + 66 + S(67, 68)    98 = S(71, 93) - S(94, 96) + V(97)    99 = 69 + 98
// 69 and 99 take the values just computed. A line is written only when its
// catalogue marks it computed and not alterable ("CNA") and its stored value
// differs; the period is written in one transaction.
#pragma once

#include <cstdint>

#include "platform/db/Date.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::assessment {

void RecalculaColunaL210(db::Connection& connection, std::int64_t idApuracaoContabil, const db::Date& dataInicial,
                         const db::Date& dataFinal);
// The same for every period the assessment's L210 has (after a copy into it).
void RecalculaPeriodosL210(db::Connection& connection, std::int64_t idApuracaoContabil);

}  // namespace apuracao::assessment
