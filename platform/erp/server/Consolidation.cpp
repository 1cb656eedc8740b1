/*
 * Keeps the list of consolidated companies of an accounting assessment (ECD_EMPRESA_CONSOLIDADA)
 * in step with its period. geraempresaconsolidada makes sure the given company has a row spanning
 * the given start and end, then pulls every row's dates into that span. geranovoregistro first
 * copies into the new assessment the companies and account mappings of an earlier one that it does
 * not yet have. It then does the same for the assessment's own company, read from
 * APURACAO_CONTABIL. Each procedure runs in one transaction, and new keys come from nextKey on the
 * named sequences.
 */
#include "platform/erp/server/Consolidation.h"

#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/erp/server/NextKey.h"

namespace apuracao::erp {
namespace {

// Sets one date column of the assessment's rows to `bound` where it lies on the wrong side of it.
void clamp(db::Connection& connection, const db::Value& assessment, const char* column, const char* wrongSide,
           const db::Value& bound) {
  // A null bound leaves the column unchanged.
  if (bound.isNull()) return;
  const std::string c(column);
  // The column and the operator are spliced into the SQL text and come only from the literals
  // passed in this file; the bound is a bound parameter.
  db::Query query(connection, "UPDATE ECD_EMPRESA_CONSOLIDADA SET " + c + " = :limite" +
                                  " WHERE ID_APURACAO_CONTABIL = :apuracao AND " + c + " " + wrongSide + " :limite");
  query.setParam("limite", bound);
  query.setParam("apuracao", assessment);
  query.execute();
}

// The own company's row with the given dates, and every row's dates inside them.
void ensureOwnCompany(db::Connection& connection, const db::Value& assessment, const db::Value& company,
                      const db::Value& start, const db::Value& end) {
  // With a null company, only the date clamping below runs.
  if (!company.isNull()) {
    db::Query existing(connection,
                       "SELECT COUNT(*) FROM ECD_EMPRESA_CONSOLIDADA"
                       " WHERE ID_APURACAO_CONTABIL = :apuracao AND CODIGO_EMPRESA = :empresa");
    existing.setParam("apuracao", assessment);
    existing.setParam("empresa", company);
    // If the company has no row, one is added with 100 for both participation and consolidation
    // percentage. If it has a row, only its dates are reset and its percentages are kept.
    if (existing.scalar().asInt() == 0) {
      db::Query insert(connection,
                       "INSERT INTO ECD_EMPRESA_CONSOLIDADA (ID_ECD_EMPRESA_CONSOLIDADA, ID_APURACAO_CONTABIL,"
                       " CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, PARTICIPACAO, PERCENTUAL_CONSOLIDACAO)"
                       " VALUES (:id, :apuracao, :empresa, :inicio, :fim, 100, 100)");
      insert.setParam("id", nextKey(connection, "SQ_ECD_EMPRESA_CONSOLIDADA"));
      insert.setParam("apuracao", assessment);
      insert.setParam("empresa", company);
      insert.setParam("inicio", start);
      insert.setParam("fim", end);
      insert.execute();
    } else {
      db::Query update(connection,
                       "UPDATE ECD_EMPRESA_CONSOLIDADA SET DATA_INICIAL = :inicio, DATA_FINAL = :fim"
                       " WHERE ID_APURACAO_CONTABIL = :apuracao AND CODIGO_EMPRESA = :empresa");
      update.setParam("inicio", start);
      update.setParam("fim", end);
      update.setParam("apuracao", assessment);
      update.setParam("empresa", company);
      update.execute();
    }
  }
  // A date before the start becomes the start, after the end the end; a missing one its bound.
  clamp(connection, assessment, "DATA_INICIAL", "<", start);
  // The four clamps pull both dates into the span from either side. A row starting after the end
  // now starts at the end, and a row ending before the start now ends at the start.
  clamp(connection, assessment, "DATA_INICIAL", ">", end);
  clamp(connection, assessment, "DATA_FINAL", ">", end);
  clamp(connection, assessment, "DATA_FINAL", "<", start);
  // Null dates need their own update, because a comparison with NULL is never true in the clamps
  // above.
  for (const auto& [column, bound] : {std::pair{"DATA_INICIAL", start}, std::pair{"DATA_FINAL", end}}) {
    if (bound.isNull()) continue;
    db::Query missing(connection, std::string("UPDATE ECD_EMPRESA_CONSOLIDADA SET ") + column + " = :limite" +
                                      " WHERE ID_APURACAO_CONTABIL = :apuracao AND " + column + " IS NULL");
    missing.setParam("limite", bound);
    missing.setParam("apuracao", assessment);
    missing.execute();
  }
}

void copyCompanies(db::Connection& connection, const db::Value& earlier, const db::Value& assessment,
                   const db::Value& start, const db::Value& end) {
  // Reads only the companies the new assessment lacks, so running the procedure again adds no
  // duplicates. The rows are collected and the query closed before any insert into the same table.
  db::Query rows(connection,
                 "SELECT e.CODIGO_EMPRESA, e.PARTICIPACAO, e.PERCENTUAL_CONSOLIDACAO FROM ECD_EMPRESA_CONSOLIDADA e"
                 " WHERE e.ID_APURACAO_CONTABIL = :anterior AND NOT EXISTS (SELECT 1 FROM ECD_EMPRESA_CONSOLIDADA n"
                 "   WHERE n.ID_APURACAO_CONTABIL = :nova AND n.CODIGO_EMPRESA = e.CODIGO_EMPRESA)"
                 " ORDER BY e.ID_ECD_EMPRESA_CONSOLIDADA");
  rows.setParam("anterior", earlier);
  rows.setParam("nova", assessment);
  std::vector<std::tuple<db::Value, db::Value, db::Value>> companies;
  for (rows.open(); !rows.eof(); rows.next()) companies.emplace_back(rows.field(0), rows.field(1), rows.field(2));
  rows.close();
  db::Query insert(connection,
                   "INSERT INTO ECD_EMPRESA_CONSOLIDADA (ID_ECD_EMPRESA_CONSOLIDADA, ID_APURACAO_CONTABIL,"
                   " CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, PARTICIPACAO, PERCENTUAL_CONSOLIDACAO)"
                   " VALUES (:id, :apuracao, :empresa, :inicio, :fim, :participacao, :consolidacao)");
  for (const auto& [company, participation, consolidation] : companies) {
    insert.setParam("id", nextKey(connection, "SQ_ECD_EMPRESA_CONSOLIDADA"));
    insert.setParam("apuracao", assessment);
    insert.setParam("empresa", company);
    // Copied companies take the new period's dates but keep their earlier participation and
    // consolidation percentages.
    insert.setParam("inicio", start);
    insert.setParam("fim", end);
    insert.setParam("participacao", participation);
    insert.setParam("consolidacao", consolidation);
    insert.execute();
  }
}

void copyMappings(db::Connection& connection, const db::Value& earlier, const db::Value& assessment) {
  // A mapping counts as present only when account, company and target all match, so a mapping with
  // a changed target is added as another row.
  db::Query rows(connection,
                 "SELECT e.CODIGO_CONTA_CONTABIL, e.CODIGO_EMPRESA, e.CONTA_CONSOLIDADA FROM ECD_CONTA_CONSOLIDADA e"
                 " WHERE e.ID_APURACAO_CONTABIL = :anterior AND NOT EXISTS (SELECT 1 FROM ECD_CONTA_CONSOLIDADA n"
                 "   WHERE n.ID_APURACAO_CONTABIL = :nova AND n.CODIGO_CONTA_CONTABIL = e.CODIGO_CONTA_CONTABIL"
                 "     AND n.CODIGO_EMPRESA = e.CODIGO_EMPRESA AND n.CONTA_CONSOLIDADA = e.CONTA_CONSOLIDADA)"
                 " ORDER BY e.ID_ECD_CONTA_CONSOLIDADA");
  rows.setParam("anterior", earlier);
  rows.setParam("nova", assessment);
  std::vector<std::tuple<db::Value, db::Value, db::Value>> mappings;
  for (rows.open(); !rows.eof(); rows.next()) mappings.emplace_back(rows.field(0), rows.field(1), rows.field(2));
  rows.close();
  db::Query insert(connection,
                   "INSERT INTO ECD_CONTA_CONSOLIDADA (ID_ECD_CONTA_CONSOLIDADA, ID_APURACAO_CONTABIL,"
                   " CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA_CONSOLIDADA)"
                   " VALUES (:id, :apuracao, :conta, :empresa, :consolidada)");
  // Each copied mapping gets a fresh key from SQ_ECD_CONTA_CONSOLIDADA and the new assessment's
  // id.
  for (const auto& [account, company, target] : mappings) {
    insert.setParam("id", nextKey(connection, "SQ_ECD_CONTA_CONSOLIDADA"));
    insert.setParam("apuracao", assessment);
    insert.setParam("conta", account);
    insert.setParam("empresa", company);
    insert.setParam("consolidada", target);
    insert.execute();
  }
}

// Reads the company that owns the assessment, which carryOver treats as the own company.
db::Value companyOf(db::Connection& connection, const db::Value& assessment) {
  db::Query query(connection, "SELECT CODIGO_EMPRESA FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :apuracao");
  query.setParam("apuracao", assessment);
  return query.scalar();
}

db::Value prepare(db::Connection& connection, std::span<const db::Value> a) {
  // The arguments are the assessment, company, start and end. A null assessment does nothing and
  // returns NULL.
  if (a.size() != 4) throw db::DbError("GERAEMPRESACONSOLIDADA: wrong number or types of arguments in call");
  if (a[0].isNull()) return {};
  // The insert or update and all the clamps are committed together at the end.
  db::Transaction transaction(connection);
  ensureOwnCompany(connection, a[0], a[1], a[2], a[3]);
  transaction.commit();
  return {};
}

// The arguments are the earlier assessment, the new assessment, start and end. An earlier id of
// null or 0 skips copying.
db::Value carryOver(db::Connection& connection, std::span<const db::Value> a) {
  if (a.size() != 4) throw db::DbError("GERANOVOREGISTRO: wrong number or types of arguments in call");
  const db::Value& earlier = a[0];
  const db::Value& assessment = a[1];
  if (assessment.isNull()) return {};
  db::Transaction transaction(connection);
  if (!earlier.isNull() && earlier.asInt() != 0) {
    copyCompanies(connection, earlier, assessment, a[2], a[3]);
    copyMappings(connection, earlier, assessment);
  }
  // Runs after the copy, so the clamps also cover copied rows, and an own company already copied
  // is updated rather than inserted again.
  ensureOwnCompany(connection, assessment, companyOf(connection, assessment), a[2], a[3]);
  transaction.commit();
  return {};
}

}  // namespace

// The procedures are registered under their package-qualified names; both return NULL.
void registerConsolidation(db::Connection& connection) {
  connection.registerProcedure("PKG_APURACAO_CONTABIL.geraempresaconsolidada", prepare);
  connection.registerProcedure("PKG_APURACAO_CONTABIL.geranovoregistro", carryOver);
}

}  // namespace apuracao::erp
