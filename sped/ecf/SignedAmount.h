// An amount beside its debit/credit indicator: the absolute value in the
// general number form, then "D" (zero or above) or "C" (below zero).
#pragma once

#include "platform/db/Decimal.h"
#include "sped/SpedFormat.h"
#include "sped/SpedWriter.h"

namespace apuracao::sped::ecf {

inline SpedWriter& signedAmount(SpedWriter& writer, const db::Decimal& signedValue) {
  return writer.field(signedValue.abs()).field(debitCredit(signedValue));
}

}  // namespace apuracao::sped::ecf
