/*
 * Loads one company's chart of accounts from CONTA_CONTABIL into memory and builds the lookups the
 * rest of the run uses. load first collects which of the company's accounts are named as some
 * row's parent. It then reads every account with its parent's classification and sorts them by
 * trimmed code, then id. Last, it records for each position where the contiguous range of accounts
 * whose code starts with its own ends. byId_ maps database ids to positions, and indexOfCode
 * binary-searches the sorted vector, so both depend on load having sorted first.
 */
#include "sped/ecd/AccountChart.h"

#include <algorithm>
#include <unordered_set>

#include "platform/db/Query.h"
#include "platform/db/Text.h"

namespace apuracao::sped::ecd {

// Only spaces are stripped; tabs and other whitespace stay in the code.
std::string trimBlanks(std::string_view text) { return std::string(db::trimmed(text, " ")); }

AccountChart AccountChart::load(db::Connection& connection, std::int64_t company) {
  db::Query query(connection,
                  "SELECT c.CODIGO_CONTA_CONTABIL, c.CONTA, c.CLASSIFICACAO, p.CLASSIFICACAO AS PAI, c.DESCRICAO,"
                  "       c.GRUPO_CONTAS, c.ATIVA, c.DATA_CRIACAO, c.ORIGEM_ANALITICA, c.TIPO_CLASSIFICACAO,"
                  "       c.CODIGO_CONTA_RESULTADO, NIVEL(c.CLASSIFICACAO) AS NIVEL, c.BALANCO_PATRIMONIAL"
                  "  FROM CONTA_CONTABIL c"
                  "  LEFT JOIN CONTA_CONTABIL p ON p.CODIGO_CONTA_CONTABIL = c.SEQUENCIAL_PAI"
                  " WHERE c.CODIGO_EMPRESA = :empresa");
  query.setParam("empresa", company);
  AccountChart chart;
  chart.company_ = company;
  // Ids of this company's accounts that appear as another row's SEQUENCIAL_PAI. The set is filled
  // before the main loop so hasChildren can be set as each row is read.
  std::unordered_set<std::int64_t> parents;
  {
    db::Query children(connection,
                       "SELECT DISTINCT SEQUENCIAL_PAI FROM CONTA_CONTABIL WHERE SEQUENCIAL_PAI IN"
                       " (SELECT CODIGO_CONTA_CONTABIL FROM CONTA_CONTABIL WHERE CODIGO_EMPRESA = :empresa)");
    children.setParam("empresa", company);
    for (children.open(); !children.eof(); children.next()) parents.insert(children.field(0).asInt());
  }
  for (query.open(); !query.eof(); query.next()) {
    Account account;
    account.id = query.field(0).asInt();
    account.conta = query.field(1).asInt();
    account.classification = query.field(2).asText();
    account.code = trimBlanks(account.classification);
    // hasParent follows the joined parent's classification, so a SEQUENCIAL_PAI that matches no
    // row also counts as no parent.
    account.hasParent = !query.field(3).isNull();
    account.parentCode = trimBlanks(query.field(3).asText());
    account.description = query.field(4).asText();
    account.group = static_cast<int>(query.field(5).asInt());
    // Any value other than 1 counts as inactive; balanceSheet below follows the same rule.
    account.active = query.field(6).asInt() == 1;
    if (const db::Value created = query.field(7); !created.isNull()) account.created = created.asDate();
    account.analyticOrigin = query.field(8).asText();
    account.classificationType = query.field(9).asText();
    if (const db::Value result = query.field(10); !result.isNull()) account.resultAccount = result.asInt();
    account.hasChildren = parents.contains(account.id);
    account.level = query.field(11).isNull() ? 0 : static_cast<int>(query.field(11).asInt());
    account.balanceSheet = query.field(12).asInt() == 1;
    chart.accounts_.push_back(std::move(account));
  }
  // Ties on code are broken by id so the order is fixed. Descendant ranges and indexOfCode both
  // rely on this order, and with duplicate codes indexOfCode finds the lowest id.
  std::sort(chart.accounts_.begin(), chart.accounts_.end(),
            [](const Account& a, const Account& b) { return a.code < b.code || (a.code == b.code && a.id < b.id); });

  const std::size_t count = chart.accounts_.size();
  chart.descendantsEnd_.resize(count);
  chart.byId_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // emplace keeps the first position if an id were to repeat.
    chart.byId_.emplace(chart.accounts_[i].id, i);
    const std::string& prefix = chart.accounts_[i].code;
    // In sorted order, the codes starting with a prefix form one block that begins at the prefix
    // itself, so the predicate is true and then false from i on. Example: for codes 1, 1.1,
    // 1.1.01, 1.2, 2, "1.1" at index 1 stops at "1.2", giving end 3. An empty code matches every
    // later account, so its range runs to the end.
    const auto end = std::partition_point(chart.accounts_.begin() + static_cast<std::ptrdiff_t>(i),
                                          chart.accounts_.end(),
                                          [&prefix](const Account& a) { return a.code.starts_with(prefix); });
    chart.descendantsEnd_[i] = static_cast<std::size_t>(end - chart.accounts_.begin());
  }
  return chart;
}

std::optional<std::size_t> AccountChart::indexOf(std::int64_t accountId) const {
  // Returns nullopt for an id outside this company's chart.
  if (auto it = byId_.find(accountId); it != byId_.end()) return it->second;
  return std::nullopt;
}

std::optional<std::size_t> AccountChart::indexOfCode(std::string_view code) const {
  const auto it = std::lower_bound(accounts_.begin(), accounts_.end(), code,
                                   [](const Account& a, std::string_view c) { return a.code < c; });
  // lower_bound gives the first code not less than the argument, and a mismatch there means
  // absent. The argument is compared with the trimmed code, so callers must pass a trimmed
  // classification.
  if (it == accounts_.end() || it->code != code) return std::nullopt;
  return static_cast<std::size_t>(it - accounts_.begin());
}

}  // namespace apuracao::sped::ecd
