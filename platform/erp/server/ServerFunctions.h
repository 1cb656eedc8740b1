// The groups of server-side functions and procedures that installServerSide
// puts on a connection, one group per file.
#pragma once

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

void registerSessionPackage(db::Connection& connection);   // user, company, clock, rights, NLS
void registerSequences(db::Connection& connection);        // NEXTVAL
void registerDocumentFormats(db::Connection& connection);  // FORMATA_*, SO_NUMERO, SAFE_TO_NUMBER
void registerErrorMessage(db::Connection& connection);     // MENSAGEM_ERRO, PKG_ERRO.MENSAGEM_ERRO
void registerAccountFunctions(db::Connection& connection); // NIVEL, POSSUI_FILHOS, balances, counterparts
void registerLayoutVersions(db::Connection& connection);   // BuscaVersaoECD, BuscaVersaoECF

}  // namespace apuracao::erp
