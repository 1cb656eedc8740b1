/*
 * Registers procedures that delete every period row of a book for one assessment, together with
 * the rows hanging from those rows. removal wraps a fixed list of DELETE statements, each bound to
 * :apuracao, into a procedure that runs them in list order inside one transaction.
 * lineBookDeletions builds that list for LALUR and LACS, while L210 gets a single statement.
 */
#include "platform/erp/server/PeriodRemoval.h"

#include <span>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace apuracao::erp {
namespace {

// A LALUR or LACS book: the deletions in order, children first, each for assessment :apuracao.
std::vector<std::string> lineBookDeletions(const std::string& book) {
  // For LALUR this is APURACAO_LALUR, whose child tables are APURACAO_LALUR_LANCAMENTOS,
  // APURACAO_LALUR_CONTAS and APURACAO_LALUR_LANC_PARTEB.
  const std::string lines = "APURACAO_" + book;
  // Subquery of the assessment's line keys, shared by the child deletions. It still finds the
  // lines because the lines themselves are deleted last.
  const std::string ofAssessment =
      "(SELECT ID_" + lines + " FROM " + lines + " WHERE ID_APURACAO_CONTABIL = :apuracao)";
  // Order matters: entry links reference accounts, so they go before the accounts, and the lines
  // go after all their children.
  return {
      "DELETE FROM " + lines + "_LANCAMENTOS WHERE ID_" + lines + "_CONTAS IN (SELECT ID_" + lines + "_CONTAS FROM " +
          lines + "_CONTAS WHERE ID_" + lines + " IN " + ofAssessment + ")",
      "DELETE FROM " + lines + "_CONTAS WHERE ID_" + lines + " IN " + ofAssessment,
      "DELETE FROM " + lines + "_LANC_PARTEB WHERE ID_" + lines + " IN " + ofAssessment,
      "DELETE FROM " + lines + " WHERE ID_APURACAO_CONTABIL = :apuracao",
  };
}

db::Connection::Procedure removal(std::string name, std::vector<std::string> deletions) {
  return [name = std::move(name), deletions = std::move(deletions)](db::Connection& connection,
                                                                    std::span<const db::Value> a) -> db::Value {
    // Two arguments are required, but only the first is read; the date only has to be passed.
    if (a.size() != 2) throw db::DbError(name + ": wrong number or types of arguments in call");
    if (a[0].isNull()) return {};
    db::Transaction transaction(connection);
    // A new query is built for each statement, and each is executed once.
    for (const std::string& sql : deletions) {
      db::Query query(connection, sql);
      query.setParam("apuracao", a[0]);
      query.execute();
    }
    transaction.commit();
    return {};
  };
}

}  // namespace

void registerPeriodRemoval(db::Connection& connection) {
  connection.registerProcedure("PKG_APURACAO_CONTABIL.apagaperiodoslalur",
                               removal("APAGAPERIODOSLALUR", lineBookDeletions("LALUR")));
  connection.registerProcedure("PKG_APURACAO_CONTABIL.apagaperiodoslacs",
                               removal("APAGAPERIODOSLACS", lineBookDeletions("LACS")));
  connection.registerProcedure(
      "PKG_APURACAO_CONTABIL.APAGA_PERIODOS_L210",
      removal("APAGA_PERIODOS_L210", {"DELETE FROM APURACAO_L210 WHERE ID_APURACAO_CONTABIL = :apuracao"}));
}

}  // namespace apuracao::erp
