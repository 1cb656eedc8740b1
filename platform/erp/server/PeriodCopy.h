// Copying one period's parametrization of a book into a period of another
// assessment, or into another period of the same one:
//   PKG_APURACAO_CONTABIL.copiaperiodolalur(p_id_apuracao_contabil_origem, p_periodo_origem,
//                                           p_id_apuracao_contabil_destino, p_periodo_destino)
//   PKG_APURACAO_CONTABIL.copiaperiodolacs(...), PKG_APURACAO_CONTABIL.Copia_Periodos_L210(...)
//
// A period is "A" (the assessment's own dates) or "T1" to "T4" (a calendar
// quarter of the year the assessment starts in); anything else, or an unknown
// assessment, is an error. The destination's period rows are created first
// when missing (as its form of assessment asks), then each origin line's
// VALOR (and HISTORICO) replaces the destination's.
//
// LALUR and LACS also carry each line's children, replacing the destination
// line's: part B entries (their account is the destination assessment's
// account of the same code and tax, copied over when it has none), accounting
// accounts, and the accounts' entry links. Links name entries of the origin
// period, so they are copied only between periods of the same dates; otherwise
// the accounts arrive without links and with value 0, for the caller to link
// the destination period's entries.
//
// Copying a period onto itself changes nothing. The whole copy is one
// transaction (a savepoint inside the caller's).
#pragma once

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

void registerPeriodCopy(db::Connection& connection);

}  // namespace apuracao::erp
