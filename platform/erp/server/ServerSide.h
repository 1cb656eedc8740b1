// What the ERP database's server used to run itself: SQL functions
// (NEXTVAL, SYSDATE, USER, GET_EMPRESA, NIVEL, POSSUI_FILHOS, SALDO_ANTERIOR,
// MENSAGEM_ERRO, ...) and procedures called by name (PKG_KORVA.SET_EMPRESA,
// PKG_ERRO.MENSAGEM_ERRO, ...), installed on a connection.
//
// Session state (current company, user, server clock) belongs to the
// connection, as it belongs to a server session: two connections never see
// each other's company or clock.
#pragma once

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

// Registers every server-side function and procedure on the connection and
// creates its per-connection TEMP tables (CLAUSULA_IN). Call it right after
// opening any ERP connection, owned or borrowed; calling it again on the same
// handle is harmless.
void installServerSide(db::Connection& connection);

}  // namespace apuracao::erp
