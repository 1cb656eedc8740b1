// `TF_ApuracaoContabilPlanoContasConsolidado` ("Detalhes - Plano de Contas
// Consolidado"): the consolidation of one analytic account of the assessment
// company's chart, the current row of the detail window's consolidated chart:
// its mappings to the other companies' accounts and its eliminated values.
// Every posted row and every deletion of either grid is stored at once.
#pragma once

#include <cstdint>
#include <string>

#include "framework/TF_DetailGrid5.h"
#include "platform/ui/DataSource.h"

namespace apuracao::assessment {

class TF_ApuracaoContabilPlanoContasConsolidado : public framework::TF_DetailGrid5 {
 public:
  // `chart`: the consolidated chart; its current row (CODIGO_EMPRESA, CODIGO_CONTA_CONTABIL,
  // CONTA, CLASSIFICACAO, DESCRICAO) is the account shown.
  TF_ApuracaoContabilPlanoContasConsolidado(ui::Component& owner, std::string name, db::Connection& connection,
                                            ui::DataSource& chart);

  // The assessment whose lists are shown and whose rows are added; set before showing.
  std::int64_t idApuracaoContabil = 0;

 private:
  ui::DataSource& chart_;
};

}  // namespace apuracao::assessment
