// What the ERP database's server used to run itself, installed on a connection.
//
// SQL functions (a package function drops its package: PKG_CONTA_CONTABIL.NIVEL → NIVEL):
//   session     USER(), SYSDATE(), GET_EMPRESA(), PERMISSAO_EMPRESA(company),
//               GET_NO_INSERT(), GET_NO_UPDATE(), GET_NO_DELETE()           SessionPackage.cpp
//   sequences   NEXTVAL('SQ_NAME')                                          Sequences.cpp
//   documents   FORMATA_CNPJ(x), FORMATA_CPF(x), FORMATA_RG_INSCRICAO(x, person type, state),
//               SO_NUMERO(x), SAFE_TO_NUMBER(x)                             DocumentFormat.cpp
//   errors      MENSAGEM_ERRO(technical text)                               ErrorMessage.cpp
//   accounts    NIVEL, POSSUI_FILHOS, PLANO_CONTABIL_REFERENCIAL, SALDO_ANTERIOR, SALDO_ATUAL,
//               CONTRA_PARTIDA                                              AccountFunctions.cpp
//   layouts     BuscaVersaoECD(date), BuscaVersaoECF(date, special situation)  LayoutVersions.cpp
//
// Procedures (conn.call("KORVA.PKG_KORVA.SET_EMPRESA", {5})): PKG_KORVA.GET_EMPRESA,
// PKG_KORVA.SET_EMPRESA(company), PKG_KORVA.get_NO_INSERT / get_NO_UPDATE / get_NO_DELETE,
// SET_NLS_PARAMETERS, PKG_ERRO.MENSAGEM_ERRO(text), PKG_CONTA_CONTABIL.SALDO_CONTA_DRE,
// PKG_APURACAO_CONTABIL.InserePeriodosLalur / InserePeriodosLacs (assessment, 0 annual or
// 1 quarterly, start date; PeriodCreation.h),
// PKG_APURACAO_CONTABIL.apagaperiodoslalur / apagaperiodoslacs / APAGA_PERIODOS_L210
// (assessment, start date; PeriodRemoval.h), PKG_APURACAO_CONTABIL.geraempresaconsolidada
// (assessment, company, start, end) / geranovoregistro (earlier assessment, new assessment,
// start, end) (Consolidation.h); for the host and the tests:
// PKG_KORVA.SET_USUARIO(user), PKG_KORVA.SET_DATA_HORA_SERVIDOR(date-time, or null for
// the machine's clock), PKG_KORVA.SET_DESLOCAMENTO_RELOGIO(seconds added to it).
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
