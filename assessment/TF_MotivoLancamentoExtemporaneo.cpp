/*
 * Modal prompt for a free-text reason: the two buttons close it with OK or Cancel through their
 * modal results, and each show starts the memo empty and focused.
 */
#include "assessment/TF_MotivoLancamentoExtemporaneo.h"

namespace apuracao::assessment {

TF_MotivoLancamentoExtemporaneo::TF_MotivoLancamentoExtemporaneo(ui::Component& owner, std::string name)
    : TF_Single_Form5(owner, std::move(name), "TF_MotivoLancamentoExtemporaneo") {
  setCaption("Motivo Lançamento Extemporaneo");
  btnConfirmar.setModalResult(ui::ModalResult::Ok);
  btnCancelar.setModalResult(ui::ModalResult::Cancel);
  setActiveControl(&Memo1);
}

void TF_MotivoLancamentoExtemporaneo::FormShow() {
  Memo1.setText({});
  if (Memo1.canFocus()) Memo1.setFocus();
}

}  // namespace apuracao::assessment
