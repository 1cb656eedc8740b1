/*
 * Decides which chart accounts the K200 and I050 records list. The constructor gathers the inputs
 * once: the period aggregate over the branch list, the trimmed classifications of the elimination
 * counter-accounts, and flags for accounts linked to moving accounts of consolidated companies.
 * When asked, it also flags the accounts of late entries. moves combines the first three.
 * k200Accounts and i050Accounts walk the chart in its sorted order and reread value lists from
 * CLAUSULA_IN on each call, so their results change as the pre-pass fills those lists. The
 * selection keeps a reference to the chart, which must outlive it.
 */
#include "sped/ecd/AccountSelection.h"

#include <map>
#include <tuple>

#include "platform/db/Query.h"
#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

// The query drops null texts, and the set removes duplicates.
std::set<std::string> textList(db::Connection& connection, std::int64_t key) {
  db::Query query(connection, "SELECT CARACTER FROM CLAUSULA_IN WHERE CHAVE = :chave AND CARACTER IS NOT NULL");
  query.setParam("chave", key);
  std::set<std::string> texts;
  for (query.open(); !query.eof(); query.next()) texts.insert(query.field(0).asText());
  return texts;
}

namespace {

// Classifications of the accounts that move in the period in each company
// consolidated by the assessment (other than the company itself).
std::set<std::pair<std::int64_t, std::string>> movingConsolidatedCodes(db::Connection& connection,
                                                                       std::int64_t company,
                                                                       std::int64_t assessmentId, db::Date from,
                                                                       db::Date to) {
  std::set<std::pair<std::int64_t, std::string>> codes;
  db::Query companies(connection,
                      "SELECT DISTINCT CODIGO_EMPRESA FROM ECD_EMPRESA_CONSOLIDADA"
                      " WHERE ID_APURACAO_CONTABIL = :apuracao AND CODIGO_EMPRESA <> :empresa");
  companies.setParam("apuracao", assessmentId);
  companies.setParam("empresa", company);
  // All company codes are read before any chart is loaded, so this cursor is finished before the
  // nested queries run.
  std::vector<std::int64_t> consolidated;
  for (companies.open(); !companies.eof(); companies.next()) consolidated.push_back(companies.field(0).asInt());
  for (std::int64_t other : consolidated) {
    // Each consolidated company gets its own full chart and aggregate, computed over the
    // consolidated branch list rather than this company's branch list.
    const AccountChart chart = AccountChart::load(connection, other);
    const AccountAggregate aggregate =
        AccountAggregate::compute(connection, chart, from, to, lists::kConsolidatedBranches);
    for (std::size_t i = 0; i < chart.size(); ++i)
      if (aggregate[i].isActive()) codes.emplace(other, chart[i].code);
  }
  return codes;
}

}  // namespace

AccountSelection::AccountSelection(db::Connection& connection, const AccountChart& chart, std::int64_t assessmentId,
                                   db::Date initialDate, db::Date finalDate, bool lateEntries)
    : chart_(chart),
      aggregate_(AccountAggregate::compute(connection, chart, initialDate, finalDate, lists::kBranches)),
      linkedToConsolidated_(chart.size(), false),
      inLateEntries_(chart.size(), false) {
  {
    db::Query query(connection,
                    "SELECT TRIM(c.CLASSIFICACAO) FROM ECD_VALOR_ELIMINADO v"
                    "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = v.CONTRA_PARTIDA"
                    " WHERE v.ID_APURACAO_CONTABIL = :apuracao");
    query.setParam("apuracao", assessmentId);
    for (query.open(); !query.eof(); query.next()) eliminationCounterCodes_.insert(query.field(0).asText());
  }
  {
    db::Query query(connection,
                    "SELECT l.CODIGO_CONTA_CONTABIL, k.CODIGO_EMPRESA, TRIM(k.CLASSIFICACAO)"
                    "  FROM ECD_CONTA_CONSOLIDADA l"
                    "  JOIN CONTA_CONTABIL k ON k.CODIGO_CONTA_CONTABIL = l.CONTA_CONSOLIDADA"
                    " WHERE l.ID_APURACAO_CONTABIL = :apuracao");
    query.setParam("apuracao", assessmentId);
    std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> links;
    for (query.open(); !query.eof(); query.next())
      links.emplace_back(query.field(0).asInt(), query.field(1).asInt(), query.field(2).asText());
    // When the assessment has no links, the consolidated companies' charts are never loaded.
    if (!links.empty()) {
      const auto moving =
          movingConsolidatedCodes(connection, chart.company(), assessmentId, initialDate, finalDate);
      for (const auto& [account, company, code] : links) {
        const auto index = chart.indexOf(account);
        // A link counts when its consolidated account moves in its own company or its
        // classification is an elimination counter-account code. Links whose own account is not in
        // this chart are ignored.
        if (index && (moving.contains({company, code}) || eliminationCounterCodes_.contains(code)))
          linkedToConsolidated_[*index] = true;
      }
    }
  }
  if (lateEntries) {
    db::Query query(connection,
                    "SELECT DISTINCT i.CODIGO_CONTA_CONTABIL FROM LANCAMENTO_EXTEMPORANEO x"
                    "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = x.ID_LANCAMENTO_CONTABIL"
                    " WHERE x.ID_APURACAO_CONTABIL = :apuracao");
    query.setParam("apuracao", assessmentId);
    for (query.open(); !query.eof(); query.next())
      if (const auto index = chart.indexOf(query.field(0).asInt())) inLateEntries_[*index] = true;
  }
}

bool AccountSelection::moves(std::size_t index) const {
  // Elimination codes come from SQL TRIM and are compared with the chart's trimmed code. An
  // account therefore moves because of an elimination even with no activity of its own.
  return aggregate_[index].isActive() || eliminationCounterCodes_.contains(chart_[index].code) ||
         linkedToConsolidated_[index];
}

std::vector<std::size_t> AccountSelection::k200Accounts(db::Connection& connection) const {
  const std::set<std::string> listed = textList(connection, lists::kStatementAccounts);
  std::vector<std::size_t> selected;
  for (std::size_t i = 0; i < chart_.size(); ++i) {
    const Account& account = chart_[i];
    // K200 takes only groups 1 to 4; an account with group 0 or any other value is never listed,
    // whatever its movement.
    if (account.group < 1 || account.group > 4 || !account.passesLevelRule()) continue;
    // Value list 5 can select an account that does not move, which is how the pre-pass adds
    // parents.
    if (moves(i) || listed.contains(account.code)) selected.push_back(i);
  }
  return selected;
}

std::vector<std::size_t> AccountSelection::i050Accounts(db::Connection& connection) const {
  const std::set<std::string> statementAccounts = textList(connection, lists::kStatementAccounts);
  const std::set<std::string> parents = textList(connection, lists::kChartParents);
  std::vector<std::size_t> selected;
  for (std::size_t i = 0; i < chart_.size(); ++i) {
    const Account& account = chart_[i];
    if (!account.passesLevelRule()) continue;
    // Being listed requires the account to be active, but movement and late entries select it
    // regardless; I050 applies no group filter.
    const bool listed =
        account.active && (statementAccounts.contains(account.code) || parents.contains(account.code));
    if (moves(i) || listed || inLateEntries_[i]) selected.push_back(i);
  }
  return selected;
}

}  // namespace apuracao::sped::ecd
