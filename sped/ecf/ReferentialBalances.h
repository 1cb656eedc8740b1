// L100's balances on the referential chart: for each analytic referential code
// that active accounts of the company are mapped to (mappings in force, ANO_FIM
// null), a period's account aggregate summed over those accounts and their
// active descendants. An account reached twice under one code (mapped itself
// and under a mapped parent, or under two mapped parents) counts once.
//
// The mapping is read once per run; each period's sums come from the shared
// aggregate of that period, never from one query per code or account.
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

  // The codes whose opening, debits or credits are not zero, in code order.
  [[nodiscard]] std::vector<ReferentialBalance> of(const ecd::AccountAggregate& aggregate) const;

 private:
  struct MappedCode {
    std::string code;
    std::string description;
    std::string type;
    db::Value level;
    std::vector<std::size_t> accounts;  // chart indices, ascending, each once
  };

  explicit ReferentialBalances(const ecd::AccountChart& chart) : chart_(&chart) {}

  const ecd::AccountChart* chart_;
  std::vector<MappedCode> codes_;  // in code order
};

}  // namespace apuracao::sped::ecf
