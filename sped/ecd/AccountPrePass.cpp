/*
 * Fills value lists before I050 is written, without writing any line. First come the parents of
 * the K200 accounts in the statement-accounts list. Then, for each closing period, the server's
 * result-balance procedure runs and that period's result-statement codes are added to the same
 * list. Last come the parents of the I050 accounts in the chart-parents list. The order matters
 * because each selection call rereads these lists from the database.
 */
#include "sped/ecd/AccountPrePass.h"

#include "data/ValueList.h"
#include "platform/db/Connection.h"
#include "sped/ecd/ClosingPeriods.h"
#include "sped/ecd/ResultStatement.h"

namespace apuracao::sped::ecd {
namespace {

// Inserts each selected account's parentCode with no duplicate filtering.
void appendParents(const EcdContext& context, const std::vector<std::size_t>& accounts, std::int64_t key) {
  for (std::size_t index : accounts)
    data::InsereListaValores(context.connection, key, db::Value(context.chart[index].parentCode));
}

}  // namespace

void callResultBalances(db::Connection& connection, db::Date start, db::Date end, std::int64_t company) {
  connection.call("KORVA_FIS.PKG_CONTA_CONTABIL.SALDO_CONTA_DRE", {start, end, company});
}

void runAccountPrePass(const EcdContext& context, const AccountSelection& selection) {
  db::Connection& connection = context.connection;

  data::LimpaListaValores(connection, lists::kStatementAccounts);
  // The second round works because k200Accounts rereads the list: parents added in the first round
  // now select those accounts, and their parents are added in turn.
  for (int round = 0; round < 2; ++round)
    appendParents(context, selection.k200Accounts(connection), lists::kStatementAccounts);
  context.progress("K200");

  data::LimpaListaValores(connection, lists::kResultEnd);
  data::LimpaListaValores(connection, lists::kResultStart);
  for (const ClosingPeriod& period :
       closingPeriods(connection, context.company, context.initialDate, context.finalDate)) {
    // The procedure is called for each period before that period's result statement is read.
    callResultBalances(connection, period.start, period.end, context.company);
    for (const ResultStatementRow& row : resultStatement(connection, context.chart, period.closingDate))
      data::InsereListaValores(connection, lists::kStatementAccounts, db::Value(row.code));
    context.progress("J150");
  }

  // This list is cleared and filled only after the J150 codes are in, so i050Accounts sees the
  // complete statement-accounts list.
  data::LimpaListaValores(connection, lists::kChartParents);
  for (int round = 0; round < 2; ++round)
    appendParents(context, selection.i050Accounts(connection), lists::kChartParents);
  context.progress("I050");
}

}  // namespace apuracao::sped::ecd
