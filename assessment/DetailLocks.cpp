// What closing locks on the detail window, and the rules that follow the
// start date and the form of assessment.
#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"

namespace apuracao::assessment {

void TF_ApuracaoContabilDetalhe::setUpLocks() {}
void TF_ApuracaoContabilDetalhe::AtivaDesativaCampos() {}
void TF_ApuracaoContabilDetalhe::edtDataInicialEnter() {}
void TF_ApuracaoContabilDetalhe::edtDataInicialExit() {}
void TF_ApuracaoContabilDetalhe::PageControl2Change(bool& /*allowed*/) {}

}  // namespace apuracao::assessment
