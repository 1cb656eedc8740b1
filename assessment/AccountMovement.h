// ValorMovimentadoPorContaContabilPeriodo: the net movement of one account of
// a company in a period, as the part A line detail links an account to a line.
//
// Debits add, credits subtract, summed exactly over the items of entries
// dated within the period (both days included), closing entries (ORIGEM 9)
// left out; only an active account of the company counts, and only items of
// the head office (no branch, or 0) or of a standard active branch of the
// company itself or of an affiliate pointing to it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/db/Date.h"
#include "platform/db/Decimal.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::assessment {

struct AccountMovement {
  db::Decimal valor;        // absolute value of the net movement
  std::string sigla = "D";  // "C" when credits exceed debits, else "D" (no movement too)
};

AccountMovement ValorMovimentadoPorContaContabilPeriodo(db::Connection& connection, std::int64_t codEmpresa,
                                                        std::int64_t conta, const db::Date& dataInicial,
                                                        const db::Date& dataFinal);

}  // namespace apuracao::assessment
