// `TF_MotivoLancamentoExtemporaneo` ("Motivo Lançamento Extemporaneo"): asks
// for the reason of a late entry; "Confirmar" closes it with OK, "Cancelar"
// (or leaving it) with Cancel. The reason is Memo1's text.
#pragma once

#include <string>

#include "framework/TF_Single_Form5.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"

namespace apuracao::assessment {

class TF_MotivoLancamentoExtemporaneo : public framework::TF_Single_Form5 {
 public:
  TF_MotivoLancamentoExtemporaneo(ui::Component& owner, std::string name);

  ui::Memo& Memo1{add<ui::Memo>("Memo1")};
  ui::Panel& pnlBotoes{add<ui::Panel>("pnlBotoes")};
  ui::Button& btnConfirmar{pnlBotoes.add<ui::Button>("btnConfirmar", "&Confirmar")};
  ui::Button& btnCancelar{pnlBotoes.add<ui::Button>("btnCancelar", "&Cancelar")};

  void FormShow() override;
};

}  // namespace apuracao::assessment
