// The analytic referential accounts (TIPO "A") each account of a company is
// mapped to at a period's start, valid within the period: the ECD's I051 and
// the ECF's J051 lines. One read for the whole chart.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/db/Date.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecd {

struct ReferentialAccount {
  std::string code;         // CODIGO
  std::string institution;  // the first character of COD_INSTITUICAO_RESPONSAVEL (COD_ENT_REF of the early ECDs)
};

// Account id (CODIGO_CONTA_CONTABIL) → referential account, codes in order.
std::multimap<std::int64_t, ReferentialAccount> referentialCodesOfPeriod(db::Connection& connection,
                                                                         std::int64_t company, db::Date initialDate,
                                                                         db::Date finalDate);

}  // namespace apuracao::sped::ecd
