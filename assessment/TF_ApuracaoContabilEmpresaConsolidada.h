// `TF_ApuracaoContabilEmpresaConsolidada` ("Detalhes da Empresa Consolidada"):
// one company taking part in the assessment's consolidation, editing the
// current row of the detail window's company list; its save is the base
// window's, which applies the list's pending change in one transaction.
#pragma once

#include <string>

#include "framework/TF_DetailGrid5.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbControls.h"

namespace apuracao::assessment {

class TF_ApuracaoContabilEmpresaConsolidada : public framework::TF_DetailGrid5 {
 public:
  TF_ApuracaoContabilEmpresaConsolidada(ui::Component& owner, std::string name, db::Connection& connection,
                                        ui::DataSource& companies);

  ui::Label& lblCodigo{add<ui::Label>("lblCodigo", "Código")};
  ui::DBEdit& DBEdit1{add<ui::DBEdit>("DBEdit1")};
  ui::SpeedButton& SpeedButton8{add<ui::SpeedButton>("SpeedButton8", "...")};
  ui::Label& lblRazaoSocial{add<ui::Label>("lblRazaoSocial", "Razão Social")};
  ui::DBEdit& edtRazaoSocial{add<ui::DBEdit>("edtRazaoSocial")};
  ui::Label& lblCNPJ{add<ui::Label>("lblCNPJ", "CNPJ")};
  ui::DBEdit& edtCNPJ{add<ui::DBEdit>("edtCNPJ")};
  ui::Label& lblDataInicial{add<ui::Label>("lblDataInicial", "Data Inicial")};
  ui::DBDateEdit& cxDBDateEdit1{add<ui::DBDateEdit>("cxDBDateEdit1")};
  ui::Label& lblDataFinal{add<ui::Label>("lblDataFinal", "Data Final")};
  ui::DBDateEdit& cxDBDateEdit2{add<ui::DBDateEdit>("cxDBDateEdit2")};
  ui::Label& lblParticipacao{add<ui::Label>("lblParticipacao", "Participação")};
  ui::DBEdit& DBEdit2{add<ui::DBEdit>("DBEdit2")};
  ui::Label& lblConsolidacao{add<ui::Label>("lblConsolidacao", "Consolidação")};
  ui::DBEdit& DBEdit3{add<ui::DBEdit>("DBEdit3")};

  void FormShow() override;
  void SpeedButton8Click();
  void DBEdit1Exit();

 private:
  [[nodiscard]] bool editing() const;
};

}  // namespace apuracao::assessment
