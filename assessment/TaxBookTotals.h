// The computed lines of one period of a tax book's part A: the result lines
// taken from the accounting through the referential chart (IRPJ 2, 9, 178,
// 184; CSLL 2, 178) and the total lines over the period's stored values (93,
// 168 to 175, 267, 342 to 349).
//
// Lines are evaluated in a fixed order, each on the values stored so far, so
// line 170 still reads the 343 of the previous run and 171 the previous 344;
// a second run brings them in line. A line without a row in the period is
// skipped. The whole period is stored in one transaction: all lines or none.
//
// Two results differ from an older reading of the formulas, after the revenue
// service's published ones: the IRPJ taxable profit (175) subtracts the rural
// loss compensation (174) as CSLL does, and the IRPJ line 178 is the result
// with the income statement's sign reversed, not its absolute value.
#pragma once

#include <cstdint>

#include "assessment/TaxBook.h"
#include "platform/db/Date.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::assessment {

struct TaxBookPeriod {
  std::int64_t codigoEmpresa = 0;
  db::Date dataInicial;
  db::Date dataFinal;
  std::int64_t idApuracaoContabil = 0;
};

// AtualizaTotalizadoresLaLur with lalurBook, AtualizaTotalizadoresLacs with lacsBook.
void AtualizaTotalizadores(db::Connection& connection, const TaxBook& book, const TaxBookPeriod& period);

}  // namespace apuracao::assessment
