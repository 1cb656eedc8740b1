/*
 * Writes block J from the company's chart of accounts. chartAccounts first picks the chart indices
 * that J001, J050 and J051 all use. An empty pick makes J001 say "1" and leaves J050 with nothing
 * to write. J100 lists cost objects and is written only under full bookkeeping. J990 closes the
 * block.
 */
#include "sped/ecf/ChartRecords.h"

#include <vector>

#include "platform/db/Query.h"
#include "sped/SpedFormat.h"
#include "sped/ecd/ReferentialCodes.h"
#include "sped/ecf/EcfContext.h"
#include "sped/ecf/QueryRowWriter.h"
#include "sped/ecf/RecordQuery.h"

namespace apuracao::sped::ecf {
namespace {

// Active accounts that move in the period over the company's branches, under the level rule.
std::vector<std::size_t> chartAccounts(const EcfContext& context) {
  std::vector<std::size_t> accounts;
  // Without full bookkeeping the list stays empty, so J001 gets "1" and no J050 line follows.
  if (!context.assessment.keepsBooks()) return accounts;
  const EcfAssessment& a = context.assessment;
  // One aggregate covers the whole assessment period. Its entries are read by the same index as
  // the chart.
  const ecd::AccountAggregate& aggregate = context.aggregates.of(a.initialDate, a.finalDate);
  for (std::size_t i = 0; i < context.chart.size(); ++i) {
    const ecd::Account& account = context.chart[i];
    if (account.active && account.passesLevelRule() && aggregate[i].isActive()) accounts.push_back(i);
  }
  return accounts;
}

void writeJ050(const EcfContext& context, const std::vector<std::size_t>& accounts) {
  const EcfAssessment& a = context.assessment;
  const auto referential = ecd::referentialCodesOfPeriod(context.connection, a.company, a.initialDate, a.finalDate);
  for (std::size_t index : accounts) {
    const ecd::Account& account = context.chart[index];
    // The creation date is used only when there is one and it is on or before the final date. A
    // missing date, or one after the period, falls back to the initial date.
    const db::Date changed = account.created && *account.created <= a.finalDate ? *account.created : a.initialDate;
    // Two digits, tens then units: group 4 gives "04" and group 12 gives "12". Only the last two
    // digits are kept, so 103 gives "03". The trailing zero ends the string_view.
    const char group[3] = {static_cast<char>('0' + account.group / 10 % 10), static_cast<char>('0' + account.group % 10),
                           0};
    context.writer.write("J050", spedDate(changed), std::string_view(group), account.hasChildren ? "S" : "A",
                         account.level, account.code, account.parentCode, account.description);
    // Synthetic accounts (with children) get no J051 lines. Only analytic accounts carry
    // referential codes.
    if (account.hasChildren) continue;
    const auto [first, last] = referential.equal_range(account.id);
    // One J051 line per referential code of the account, each with an empty first field.
    for (auto it = first; it != last; ++it) context.writer.write("J051", "", it->second.code);
  }
}

void writeJ100(const EcfContext& context) {
  const RecordField fields[]{
      {"'J100'"}, {spedDateSql("DATA_CRIACAO")}, {"CODIGO_OBJETO_CUSTO"}, {"DESCRICAO"},
  };
  db::Query query(context.connection, recordStatement(fields, context.layout,
                                                      " FROM OBJETO_CUSTO WHERE DATA_CRIACAO <= :fim_ano"
                                                      " ORDER BY CODIGO_OBJETO_CUSTO"));
  // Cost objects created up to 31 December of the year the assessment starts in.
  query.setParam("fim_ano", db::Date(context.assessment.initialDate.year(), 12, 31));
  for (query.open(); !query.eof(); query.next()) GravaLinhaSPED(query, 0, "|", 1, context.writer);
}

}  // namespace

void writeBlockJ(const EcfContext& context) {
  context.progress("J001");
  const std::vector<std::size_t> accounts = chartAccounts(context);
  context.writer.write("J001", accounts.empty() ? "1" : "0");
  writeJ050(context, accounts);
  // chartAccounts has already made J001 report no data when books are not kept. This check keeps
  // J100 out as well.
  if (context.assessment.keepsBooks()) writeJ100(context);
  context.writer.writeClosing("J990");
}

}  // namespace apuracao::sped::ecf
