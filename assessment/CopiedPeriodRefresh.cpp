/*
 * Refreshes one period of a tax book after a copy, in three passes over the period that matches
 * the assessment id and the exact start and end dates. First, account rows without entry links get
 * the period's entries and are recalculated. Next, each line with any account row or part B entry
 * gets its value updated. Finally, the totals are recomputed. Table and key names come from the
 * TaxBook, so the same code serves each book.
 */
#include "assessment/CopiedPeriodRefresh.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/db/SqlText.h"
#include "assessment/TaxBookLineLinks.h"
#include "assessment/TaxBookTotals.h"
#include "platform/db/Query.h"

namespace apuracao::assessment {

void AtualizaPeriodoCopiado(db::Connection& connection, const TaxBook& book, const CopyDestination& destino) {
  // This shared FROM/WHERE tail is used by both queries, and each of them must bind all three
  // parameters, which bind does.
  const std::string period = db::sqlText({" FROM ", book.periodTable, " p WHERE p.ID_APURACAO_CONTABIL = :apuracao",
                                      " AND p.DATA_INICIAL = :inicio AND p.DATA_FINAL = :fim"});
  const auto bind = [&](db::Query& query) {
    query.setParam("apuracao", destino.idApuracaoContabil);
    query.setParam("inicio", destino.periodoInicial);
    query.setParam("fim", destino.periodoFinal);
  };

  // Account rows without links: the period's own entries.
  db::Query unlinked(connection,
                     db::sqlText({"SELECT c.", book.accountsKey, ", c.CODIGO_CONTA_CONTABIL FROM ", book.accountsTable,
                              " c WHERE c.", book.periodKey, " IN (SELECT p.", book.periodKey, period, ")",
                              " AND NOT EXISTS (SELECT 1 FROM ", book.entriesTable, " l WHERE l.", book.accountsKey,
                              " = c.", book.accountsKey, ") ORDER BY c.", book.accountsKey}));
  bind(unlinked);
  // The pairs are collected and the cursor closed first, so the inserts and recalculations run
  // after the query over the account table has finished, not while it is still walking that table.
  std::vector<std::pair<std::int64_t, std::int64_t>> accounts;
  for (unlinked.open(); !unlinked.eof(); unlinked.next())
    accounts.emplace_back(unlinked.field(0).asInt(), unlinked.field(1).asInt());
  unlinked.close();
  for (const auto& [id, conta] : accounts) {
    InsereLancamentosConta(connection, book, destino.codigoEmpresa, conta, destino.periodoInicial,
                           destino.periodoFinal, id);
    // Recalculation follows the insert, so it sees the entries just linked.
    RecalculaConta(connection, book, conta, destino.codigoEmpresa, id);
  }

  // Lines with links take their derived value.
  db::Query linked(connection,
                   db::sqlText({"SELECT p.", book.periodKey, period, " AND (EXISTS (SELECT 1 FROM ", book.accountsTable,
                            " c WHERE c.", book.periodKey, " = p.", book.periodKey, ") OR EXISTS (SELECT 1 FROM ",
                            book.partBEntriesTable, " b WHERE b.", book.periodKey, " = p.", book.periodKey, "))"}));
  bind(linked);
  std::vector<std::int64_t> lines;
  for (linked.open(); !linked.eof(); linked.next()) lines.push_back(linked.field(0).asInt());
  linked.close();
  // Lines are updated only after every unlinked account has been recalculated, so each line value
  // reflects the new movements.
  for (const std::int64_t line : lines) AtualizaValorLinha(connection, book, line);

  // Totals come last, once every line value of the period is set.
  AtualizaTotalizadores(connection, book,
                        {destino.codigoEmpresa, destino.periodoInicial, destino.periodoFinal,
                         destino.idApuracaoContabil});
}

}  // namespace apuracao::assessment
