// The links of one part A line of a tax book (its part B entries, accounting
// accounts and their entries) and the line value derived from them. Every
// function takes the book, so LALUR (M300, M305, M310, M312) and LACS (M350,
// M355, M360, M362) share one code path.
#pragma once

#include <cstdint>

#include "assessment/AccountMovement.h"
#include "assessment/TaxBook.h"
#include "platform/db/Date.h"
#include "platform/db/Decimal.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::assessment {

// AtualizaValorM300 / AtualizaValorM350: stores the line's value derived from its links and returns it.
// With s = +1 for lines of TIPO_LANCAMENTO "A" or "L", -1 otherwise, the value is
// s * (sum of the account rows' signed VALOR, a group 4 account counting as is and any other negated
//      + sum of the part B entries' signed VALOR), "C" counting negative.
// A line without any account row or part B entry is left as stored and 0 is returned.
db::Decimal AtualizaValorLinha(db::Connection& connection, const TaxBook& book, std::int64_t idLinha);

// InsereLancamentosM312 / M362: links to the account row every entry with an item on the active
// account `conta` of the company dated within the period (no closing entries, items of the
// company's branch set), one link per item, leaving out entries already linked to that row.
// Returns the number of links added.
std::int64_t InsereLancamentosConta(db::Connection& connection, const TaxBook& book, std::int64_t codEmpresa,
                                    std::int64_t conta, const db::Date& dataInicial, const db::Date& dataFinal,
                                    std::int64_t idConta);

// RecalculaContaM310 / M360 (the data part): the account row's VALOR and TIPO from the items on
// `conta` of the entries linked to it; stores and returns them.
AccountMovement RecalculaConta(db::Connection& connection, const TaxBook& book, std::int64_t conta,
                               std::int64_t codEmpresa, std::int64_t idConta);

}  // namespace apuracao::assessment
