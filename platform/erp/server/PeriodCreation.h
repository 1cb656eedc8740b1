// The creation of an assessment's part A period rows, which the LALUR and LACS
// pages ask for when a book's first period has no rows yet:
//   PKG_APURACAO_CONTABIL.InserePeriodosLalur(p_id_apuracao_contabil, p_tipo, p_data_apuracao)
//   PKG_APURACAO_CONTABIL.InserePeriodosLacs(p_id_apuracao_contabil, p_tipo, p_data_apuracao)
//   PKG_APURACAO_CONTABIL.INSERE_PERIODOS_L210(p_id_apuracao_contabil, p_tipo, p_data_apuracao)
//
// p_tipo 0 (annual) gives one period, the assessment's own DATA_INICIAL to
// DATA_FINAL; 1 (quarterly) gives the four calendar quarters of the year of
// p_data_apuracao (the assessment's start when null). Any other p_tipo is an
// error. Each period gets one row per catalogue line in force in it (validity
// overlapping the period) of the general activity table, and of the rural one
// too when the assessment says the company has rural activity
// (ECF_IND_ATIV_RURAL 'S'): a company without it never reports rural lines.
// L210 has one catalogue table and no history.
// Rows start with VALOR 0, not null: the ECF writes every row's value and the
// page shows 0,00; HISTORICO is null. Keys come from SQ_APURACAO_LALUR /
// SQ_APURACAO_LACS, in catalogue order.
//
// A line that already has its row in a period is left alone, so calling again
// creates nothing and a period filled by hand only gets its missing lines.
// Each commits its own work (inside a caller's transaction: a savepoint the
// caller's transaction still decides). A null or unknown assessment does nothing.
#pragma once

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

void registerPeriodCreation(db::Connection& connection);

}  // namespace apuracao::erp
