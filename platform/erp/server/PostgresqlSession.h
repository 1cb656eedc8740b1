// A PostgreSQL connection's session: the per-connection tables a server keeps
// for each session (the session's values in SESSAO_SERVIDOR, value lists in
// CLAUSULA_IN), as TEMP tables, with their defaults. The user defaults to the
// database login, upper-cased: on a shared server who logged in is who works.
#pragma once

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

void startPostgresqlSession(db::Connection& connection);

}  // namespace apuracao::erp
