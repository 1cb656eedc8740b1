// The rows of the J150 query: the income statement of one closing, from the
// company's active result accounts and the balances that the result-balance
// procedure left in value lists 20 (end) and 21 (start) for the closing date.
//
// With more than one top-level result group the chart is re-levelled: the
// group that holds the result account keeps its levels, the others move one
// level down under it, and the level-1 line takes the opposite indicator.
#pragma once

#include <string>
#include <vector>

#include "platform/db/Date.h"
#include "platform/db/Decimal.h"
#include "sped/ecd/AccountChart.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecd {

struct ResultStatementRow {
  int order = 0;               // NU_ORDEM
  std::string code;            // COD_AGL
  char aggregation = 'D';      // IND_COD_AGL: T with children, D without
  int level = 0;               // NIVEL_AGL, after re-levelling
  std::string parentCode;      // COD_AGL_SUP
  std::string description;     // DESCR_COD_AGL, as stored
  db::Decimal endBalance;      // signed, debits minus credits
  char endIndicator = 'D';
  db::Decimal startBalance;
  char startIndicator = 'D';
  char group = 'D';            // IND_GRP_DRE: R for TIPO_CLASSIFICACAO "R"
};

std::vector<ResultStatementRow> resultStatement(db::Connection& connection, const AccountChart& chart,
                                                db::Date closingDate);

}  // namespace apuracao::sped::ecd
