// PKG_INCONSISTENCIA_CONTABIL: the inconsistencies of a failed accounting
// posting.
//
// A posting routine that finds an inconsistency adds it to the session's
// pending list (REGISTRA_INCONSISTENCIA) and fails with a message carrying
// "CTB_ONLINE". Its transaction is rolled back, so the pending list lives in
// the memory of the handle's SQL functions, not in a table: like a server
// package's session variables it survives the rollback, follows the handle
// (host and module sharing one handle share one list) and dies with it.
//
//   pending list --GRAVA_INCONSISTENCIA--> rows of INCONSISTENCIA_CONTABILIZACAO
//                                          (all or none, list unchanged)
//   pending list --ZERA_INCONSISTENCIA---> empty (the table is not touched)
//
// SQL functions: REGISTRA_INCONSISTENCIA(empresa, data, chave, especie,
// documento, descricao), GRAVA_INCONSISTENCIA() → rows written,
// ZERA_INCONSISTENCIA(). Procedures of the same names under
// PKG_INCONSISTENCIA_CONTABIL call them.
#pragma once

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

void registerInconsistenciaContabil(db::Connection& connection);

// On PostgreSQL, where every table write is undone with its transaction, the
// pending list lives with the connection's procedures instead: the same three
// procedures, without the SQL functions.
void registerPendingInconsistencies(db::Connection& connection);

}  // namespace apuracao::erp
