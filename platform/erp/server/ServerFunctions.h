// The groups of server-side functions and procedures that installServerSide
// puts on a connection, one group per file. SQL functions in C++ are the
// embedded engine's; PostgreSQL has them in its schema. Procedures run on both.
#pragma once

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

// SQL functions (SQLite only)
void registerSessionSqlFunctions(db::Connection& connection);  // USER, SYSDATE, GET_EMPRESA, rights
void registerSequences(db::Connection& connection);            // NEXTVAL
void registerDocumentFormats(db::Connection& connection);      // FORMATA_*, SO_NUMERO, SAFE_TO_NUMBER
void registerErrorMessageFunction(db::Connection& connection); // MENSAGEM_ERRO
void registerAccountFunctions(db::Connection& connection);     // NIVEL, POSSUI_FILHOS, balances, counterparts
void registerLayoutVersions(db::Connection& connection);       // BuscaVersaoECD, BuscaVersaoECF
void registerInconsistenciaFunctions(db::Connection& connection);  // REGISTRA_/GRAVA_/ZERA_INCONSISTENCIA

// Procedures (both engines)
void registerSessionProcedures(db::Connection& connection);      // PKG_KORVA.*, SET_NLS_PARAMETERS
void registerErrorMessageProcedure(db::Connection& connection);  // PKG_ERRO.MENSAGEM_ERRO

}  // namespace apuracao::erp
