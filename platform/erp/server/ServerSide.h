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
// handle is harmless. SQL functions live on the handle: those the handle
// already has (installed by whoever opened it) are kept, so a borrowed handle
// never runs a borrower's copy of the code. Procedures live on the Connection
// object and are always registered.
void installServerSide(db::Connection& connection);

// Whether the handle under the connection already has the server's SQL functions.
bool hasServerSide(db::Connection& connection);

// Takes the server's SQL functions off the handle, for a borrower that
// installed them on a handle it gives back (a plug-in about to be unloaded
// must leave no code of its own behind). Best effort, never throws.
void removeServerSide(db::Connection& connection) noexcept;

}  // namespace apuracao::erp
