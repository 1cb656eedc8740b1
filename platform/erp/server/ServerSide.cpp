/*
 * Installs the ERP server's functions and procedures on a connection, choosing the path by engine.
 * A PostgreSQL connection gets a started session, while a SQLite connection gets TEMP tables and
 * SQL functions on its handle. Procedures are registered on the Connection object for both
 * engines, and the inconsistency checks are registered differently per engine. hasServerSide and
 * removeServerSide act on SQLite handles; for PostgreSQL the first reports true and the second
 * does nothing.
 */
#include "platform/erp/server/ServerSide.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/erp/server/Consolidation.h"
#include "platform/erp/server/InconsistenciaContabil.h"
#include "platform/erp/server/PeriodCopy.h"
#include "platform/erp/server/PeriodCreation.h"
#include "platform/erp/server/PeriodRemoval.h"
#include "platform/erp/server/PostgresqlSession.h"
#include "platform/erp/server/SaldoContaDre.h"
#include "platform/erp/server/ServerFunctions.h"
#include "platform/erp/server/SqlFunction.h"

namespace apuracao::erp {
namespace {

// IF NOT EXISTS on the table and the index lets this run again on a handle that already has them.
void installSqliteFunctions(db::Connection& connection) {
  // Value lists are per session: a TEMP table, so two connections filling the
  // same key never see each other's rows. Views of the main schema cannot read
  // it; statements read it directly.
  connection.execute(
      "CREATE TEMP TABLE IF NOT EXISTS CLAUSULA_IN ("
      "  CHAVE INTEGER NOT NULL, NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(4000));"
      "CREATE INDEX IF NOT EXISTS temp.IX_CLAUSULA_IN_CHAVE ON CLAUSULA_IN (CHAVE);");
  registerSessionSqlFunctions(connection);
  registerSequences(connection);
  registerDocumentFormats(connection);
  registerErrorMessageFunction(connection);
  registerAccountFunctions(connection);
  registerLayoutVersions(connection);
  registerInconsistenciaFunctions(connection);
}

}  // namespace

void installServerSide(db::Connection& connection) {
  // A closed connection fails here with a DbError, before any engine-specific setup runs.
  if (!connection.isOpen()) throw db::DbError("database is not connected");
  if (connection.isPostgresql())
    startPostgresqlSession(connection);
  else
    installSqliteFunctions(connection);
  // These run for both engines, after the engine-specific step above.
  registerSessionProcedures(connection);
  registerErrorMessageProcedure(connection);
  registerSaldoContaDre(connection);
  registerPeriodCreation(connection);
  registerPeriodRemoval(connection);
  registerPeriodCopy(connection);
  registerConsolidation(connection);
  // The same engine test as above picks which inconsistency registration the connection gets.
  if (connection.isPostgresql())
    registerPendingInconsistencies(connection);
  else
    registerInconsistenciaContabil(connection);
}

bool hasServerSide(db::Connection& connection) {
  if (connection.isPostgresql()) return true;  // the functions live in the database's schema
  // A closed SQLite connection reports false without touching its handle.
  return connection.isOpen() && hasSqlFunctions(connection.handle());
}

void removeServerSide(db::Connection& connection) noexcept {
  // Closed connections and PostgreSQL are skipped; removeSqlFunctions catches its own errors, so
  // this stays noexcept.
  if (connection.isOpen() && !connection.isPostgresql()) removeSqlFunctions(connection.handle());
}

}  // namespace apuracao::erp
