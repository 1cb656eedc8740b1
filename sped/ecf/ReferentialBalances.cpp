#include "sped/ecf/ReferentialBalances.h"

#include <algorithm>
#include <map>

#include "platform/db/Query.h"
#include "platform/db/Text.h"
#include "sped/ecf/EcfContext.h"

namespace apuracao::sped::ecf {

ReferentialBalances ReferentialBalances::load(const EcfContext& context) {
  // A code defined more than once takes the text of its latest definition.
  const EcfLayout& layout = context.layout;
  const bool syntheticToo = layout.number == 5 || layout.number == 6;
  db::Query query(context.connection,
                  std::string("SELECT r.CODIGO_CONTA_CONTABIL, p.CODIGO, p.DESCRICAO, p.TIPO, NIVEL(p.CODIGO)"
                              "  FROM CONTA_CONTABIL_REFERENCIAL r"
                              "  JOIN PLANO_CONTAS_REFERENCIAL p"
                              "    ON p.ID_PLANO_CONTAS_REFERENCIAL = r.ID_PLANO_CONTAS_REFERENCIAL"
                              "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = r.CODIGO_CONTA_CONTABIL"
                              " WHERE c.CODIGO_EMPRESA = :empresa AND c.ATIVA = 1 AND r.ANO_FIM IS NULL") +
                      (syntheticToo ? "" : " AND p.TIPO = 'A'") +
                      " ORDER BY p.DATA_INICIO_VALIDADE DESC, p.ID_PLANO_CONTAS_REFERENCIAL DESC");
  query.setParam("empresa", context.assessment.company);
  // Ordered here, not by the engine: the file must be the same whatever the server's collation.
  std::map<std::string, MappedCode, std::less<>> byCode;
  for (query.open(); !query.eof(); query.next()) {
    const auto index = context.chart.indexOf(query.field(0).asInt());
    if (!index) continue;
    std::string code(db::trimmed(query.field(1).asText()));
    auto [it, added] = byCode.try_emplace(code);
    if (added) {
      it->second.code = std::move(code);
      it->second.description = std::string(db::trimmed(query.field(2).asText()));
      it->second.type = std::string(db::trimmed(query.field(3).asText()));
      it->second.level = query.field(4);
    }
    it->second.accounts.push_back(*index);
  }
  ReferentialBalances balances(context.chart, !layout.since(5), !layout.since(4));
  balances.codes_.reserve(byCode.size());
  for (auto& [code, mapped] : byCode) {
    std::ranges::sort(mapped.accounts);
    const auto [first, last] = std::ranges::unique(mapped.accounts);
    mapped.accounts.erase(first, last);
    balances.codes_.push_back(std::move(mapped));
  }
  return balances;
}

std::vector<ReferentialBalance> ReferentialBalances::of(const ecd::AccountAggregate& aggregate) const {
  // prefix[i]: the own totals of the accounts summed before chart index i, so
  // that a subtree's sum is a difference of two prefixes.
  const std::size_t count = chart_->size();
  std::vector<ecd::AccountTotals> prefix(count + 1);
  for (std::size_t i = 0; i < count; ++i) {
    prefix[i + 1] = prefix[i];
    const ecd::Account& account = (*chart_)[i];
    if (account.active && (account.balanceSheet || !balanceSheetOnly_)) prefix[i + 1] += aggregate.own(i);
  }
  const auto subtree = [&](std::size_t index) {
    ecd::AccountTotals totals = prefix[chart_->descendantsEnd(index)];
    totals -= prefix[index];
    return totals;
  };
  std::vector<ReferentialBalance> balances;
  const auto add = [&balances](const MappedCode& mapped, const ecd::AccountTotals& totals) {
    if (totals.opening().isZero() && totals.debit().isZero() && totals.credit().isZero()) return;
    balances.push_back({mapped.code, mapped.description, mapped.type, mapped.level, totals});
  };
  for (const MappedCode& mapped : codes_) {
    if (linePerAccount_) {
      for (std::size_t index : mapped.accounts) add(mapped, subtree(index));
      continue;
    }
    ecd::AccountTotals totals;
    // Subtrees in chart order are nested or apart: one that starts inside the
    // last one added is already counted.
    std::size_t coveredEnd = 0;
    for (std::size_t index : mapped.accounts) {
      if (index < coveredEnd) continue;
      coveredEnd = chart_->descendantsEnd(index);
      totals += subtree(index);
    }
    add(mapped, totals);
  }
  return balances;
}

}  // namespace apuracao::sped::ecf
