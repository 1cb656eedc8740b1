// The removal of an assessment's computed book periods, which the form of
// assessment (annual or quarterly) rule calls before the book's periods are
// generated again in the other form:
//   PKG_APURACAO_CONTABIL.apagaperiodoslalur(p_id_apuracao_contabil, p_data_apuracao)
//   PKG_APURACAO_CONTABIL.apagaperiodoslacs(p_id_apuracao_contabil, p_data_apuracao)
//   PKG_APURACAO_CONTABIL.APAGA_PERIODOS_L210(p_id_apuracao_contabil, p_data_apuracao)
//
// Each removes every period row of its book for the assessment (all its
// periods lie in the year of p_data_apuracao, the assessment's start) and what
// hangs on them: LALUR and LACS lines lose their linked accounts with their
// entries and their part B entries; the part B accounts themselves belong to
// the assessment and stay. Children go first, so nothing relies on cascades.
//
// Each commits its own work (inside a caller's transaction: a savepoint the
// caller's transaction still decides). A null identifier removes nothing.
#pragma once

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

void registerPeriodRemoval(db::Connection& connection);

}  // namespace apuracao::erp
