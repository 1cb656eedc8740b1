/*
 * Builds the J150 income-statement rows for one closing. Balances of value lists 20 and 21 at the
 * closing date are read once into a map. A first pass over the active result accounts decides
 * whether to re-level. A second pass builds a row for each account that passes the level rule. A
 * third pass numbers the rows, fills the missing parents and derives the indicators.
 */
#include "sped/ecd/ResultStatement.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/db/Query.h"

namespace apuracao::sped::ecd {
namespace {

// Zero is always D. Otherwise a negative balance gives C, and inversion swaps the two, so -50
// gives C on a normal row and D on an inverted one.
char indicator(const db::Decimal& balance, bool inverted) {
  if (balance.isZero()) return 'D';
  const bool negative = balance.isNegative();
  return (negative != inverted) ? 'C' : 'D';
}

}  // namespace

std::vector<ResultStatementRow> resultStatement(db::Connection& connection, const AccountChart& chart,
                                                db::Date closingDate) {
  // Balances per classification and list (20 end, 21 start) at the closing date.
  std::map<std::pair<std::int64_t, std::string>, db::Decimal> balances;
  {
    db::Query query(connection,
                    "SELECT CHAVE, CARACTER, DSUM(NUMERO) FROM CLAUSULA_IN"
                    " WHERE CHAVE IN (20, 21) AND DATA = :data GROUP BY CHAVE, CARACTER");
    query.setParam("data", closingDate);
    for (query.open(); !query.eof(); query.next())
      balances[{query.field(0).asInt(), query.field(1).asText()}] =
          query.field(2).isNull() ? db::Decimal() : query.field(2).asDecimal();
  }
  // A classification with no stored balance in a list counts as zero.
  const auto balanceOf = [&balances](std::int64_t list, const std::string& code) {
    const auto it = balances.find({list, code});
    return it == balances.end() ? db::Decimal() : it->second;
  };

  int resultGroups = 0;
  char resultDigit = 0;
  for (const Account& account : chart.accounts()) {
    if (account.group != 4 || !account.active) continue;
    // A single-character code with children is a top-level group. The result digit is the highest
    // first character among the accounts that the result accounts point to, or 0 when none of them
    // resolves.
    if (account.hasChildren && account.code.size() == 1) ++resultGroups;
    if (account.resultAccount) {
      if (const auto target = chart.indexOf(*account.resultAccount); target && !chart[*target].code.empty())
        resultDigit = std::max(resultDigit, chart[*target].code.front());
    }
  }
  const bool regroup = resultGroups > 1;

  std::vector<ResultStatementRow> rows;
  for (const Account& account : chart.accounts()) {
    if (account.group != 4 || !account.active || !account.passesLevelRule()) continue;
    ResultStatementRow row;
    row.code = account.code;
    row.aggregation = account.hasChildren ? 'T' : 'D';
    row.level = account.level;
    row.parentCode = account.parentCode;
    row.description = account.description;
    row.group = account.classificationType == "R" ? 'R' : 'D';
    row.endBalance = balanceOf(20, account.code);
    row.startBalance = balanceOf(21, account.code);
    // Example: with groups 3 and 4 and the result account under 4, the whole 3 branch moves one
    // level down, and below, its former roots take 4, the largest level-1 code, as their parent.
    if (regroup && (account.code.empty() || account.code.front() != resultDigit)) ++row.level;
    rows.push_back(std::move(row));
  }
  std::string topCode;
  if (regroup)
    for (const auto& row : rows)
      if (row.level == 1 && row.code > topCode) topCode = row.code;
  int order = 0;
  for (auto& row : rows) {
    row.order = ++order;
    if (regroup && row.level == 2 && row.parentCode.empty()) row.parentCode = topCode;
    const bool inverted = regroup && row.level == 1;
    row.endIndicator = indicator(row.endBalance, inverted);
    row.startIndicator = indicator(row.startBalance, inverted);
  }
  return rows;
}

}  // namespace apuracao::sped::ecd
