/*
 * Runs the embedded connection script on a PostgreSQL connection, setting up the session's tables.
 */
#include "platform/erp/server/PostgresqlSession.h"

#include "platform/db/Connection.h"
#include "platform/erp/EmbeddedFiles.h"

namespace apuracao::erp {

void startPostgresqlSession(db::Connection& connection) {
  connection.execute(postgresqlConnectionScript());
}

}  // namespace apuracao::erp
