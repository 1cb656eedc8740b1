// L100's balances on the referential chart: for each analytic referential code
// that active accounts of the company are mapped to (mappings in force, ANO_FIM
// null), a period's account aggregate summed over those accounts and their
// active descendants. An account reached twice under one code (mapped itself
// and under a mapped parent, or under two mapped parents) counts once.
//
// The mapping is read once per run; each period's sums come from the shared
// aggregate of that period, never from one query per code or account.
//
// Earlier layouts: 5 and 6 take synthetic codes too; up to 4 only the
// balance-sheet accounts (BALANCO_PATRIMONIAL 1) are summed, and up to 3 each
// mapped account gives a line of its own under its code.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/db/Value.h"
#include "sped/ecd/AccountAggregate.h"

namespace apuracao::sped::ecf {

struct EcfContext;

struct ReferentialBalance {
  std::string code;         // trimmed CODIGO
  std::string description;  // trimmed DESCRICAO
  std::string type;         // TIPO
  db::Value level;          // the code's level
  ecd::AccountTotals totals;
};

class ReferentialBalances {
 public:
  static ReferentialBalances load(const EcfContext& context);

  // The lines whose opening, debits or credits are not zero, in code order.
  [[nodiscard]] std::vector<ReferentialBalance> of(const ecd::AccountAggregate& aggregate) const;

 private:
  struct MappedCode {
    std::string code;
    std::string description;
    std::string type;
    db::Value level;
    std::vector<std::size_t> accounts;  // chart indices, ascending, each once
  };

  ReferentialBalances(const ecd::AccountChart& chart, bool balanceSheetOnly, bool linePerAccount)
      : chart_(&chart), balanceSheetOnly_(balanceSheetOnly), linePerAccount_(linePerAccount) {}

  const ecd::AccountChart* chart_;
  bool balanceSheetOnly_ = false;
  bool linePerAccount_ = false;
  std::vector<MappedCode> codes_;  // in code order
};

}  // namespace apuracao::sped::ecf
