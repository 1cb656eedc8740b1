// The consolidation set-up of an assessment, prepared and carried over by the
// database when the assessment window asks for it:
//   PKG_APURACAO_CONTABIL.geraempresaconsolidada(p_id_apuracao_contabil, p_codigo_empresa,
//                                                p_data_inicial, p_data_final)
//   PKG_APURACAO_CONTABIL.geranovoregistro(p_id_apuracao_contabil (the earlier assessment),
//                                          p_id_nova_apuracao, p_data_inicial, p_data_final)
//
// geraempresaconsolidada makes the assessment's own company one of its
// consolidated companies: the chart window counts it (an analytic account is
// complete when its manual mappings plus one reach the number of company
// rows) and the consolidated bookkeeping lists the consolidating company among
// the others. A missing own row is added (participation and consolidation
// 100%, the given dates); an existing one gets the given dates. Every other
// company row's dates are brought inside the given period, so the rows of an
// assessment whose dates changed stay valid. Running it again changes nothing.
//
// geranovoregistro copies the earlier assessment's company rows (percentages
// kept, the new dates) and its account mappings (the same accounts: charts
// belong to companies, not to years) to the new assessment, then ensures the
// own company's row as above. Eliminated values are amounts of the earlier
// period and are not carried. Rows the new assessment already has are not
// copied again; with no earlier assessment (null or 0) only the own row is made.
//
// Each commits its own work (inside a caller's transaction: a savepoint the
// caller's transaction still decides). A null assessment does nothing.
#pragma once

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

void registerConsolidation(db::Connection& connection);

}  // namespace apuracao::erp
