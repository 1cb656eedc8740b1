#include "assessment/TF_ApuracaoContabilPlanoContasConsolidado.h"

namespace apuracao::assessment {

TF_ApuracaoContabilPlanoContasConsolidado::TF_ApuracaoContabilPlanoContasConsolidado(ui::Component& owner,
                                                                                     std::string name,
                                                                                     db::Connection& connection,
                                                                                     ui::DataSource& chart)
    : TF_DetailGrid5(owner, std::move(name), connection, "TF_ApuracaoContabilPlanoContasConsolidado"), chart_(chart) {
  setCaption("Detalhes - Plano de Contas Consolidado");
}

}  // namespace apuracao::assessment
