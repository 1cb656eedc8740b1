// `TF_ApuracaoContabilY600` ("Detalhe Y600 - ..."): one partner, holder,
// director or counsellor of an assessment (ECF Y600), editing the current row
// of the detail window's partner list; its save is the base window's, which
// applies the list's pending change in one transaction.
//
// The partner qualifications offered follow the country (105 Brazil, else the
// foreign rows "0") and the partner indicator ("FI" offers every indicator's
// rows); `socio` adds the rows marked for partners when the assessment's signer
// is a partner (qualification 203 or 205).
#pragma once

#include <string>

#include "framework/TF_DetailGrid5.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DatasetComponent.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/UiHost.h"

namespace apuracao::assessment {

class TF_ApuracaoContabilY600 : public framework::TF_DetailGrid5 {
 public:
  TF_ApuracaoContabilY600(ui::Component& owner, std::string name, db::Connection& connection,
                          ui::DataSource& partners);

  // 1 when the assessment's signer qualification is 203 or 205.
  int socio = 0;
  // The document masks of the ERP's configuration.
  std::string MASK_CPF;
  std::string MASK_CNPJ;

  ui::Label& lblDt_alt_soc{add<ui::Label>("lblDt_alt_soc", "Data Alteração no Quadro Societário")};
  ui::DBDateEdit& edtDt_alt_soc{add<ui::DBDateEdit>("edtDt_alt_soc")};
  ui::Label& lblDt_fim_soc{add<ui::Label>("lblDt_fim_soc", "Data Fim Societário")};
  ui::DBDateEdit& edtDt_fim_soc{add<ui::DBDateEdit>("edtDt_fim_soc")};
  ui::Label& lblPais{add<ui::Label>("lblPais", "País")};
  ui::DBEdit& edtPais{add<ui::DBEdit>("edtPais")};
  ui::SpeedButton& btnPais{add<ui::SpeedButton>("btnPais", "...")};
  ui::DBEdit& txtPaisDescricao{add<ui::DBEdit>("txtPaisDescricao")};
  ui::DBRadioGroup& rbtind_qualif{add<ui::DBRadioGroup>("rbtind_qualif", "Indicador de Qualificação do Sócio")};
  ui::Label& lblCNPJ_CPF{add<ui::Label>("lblCNPJ_CPF", "CNPJ/CPF")};
  ui::DBEdit& edtCNPJ_CPF{add<ui::DBEdit>("edtCNPJ_CPF")};
  ui::Label& lblNome{add<ui::Label>("lblNome", "Nome")};
  ui::DBEdit& edtNome{add<ui::DBEdit>("edtNome")};
  ui::Label& lblqualif{add<ui::Label>("lblqualif", "Qualificação")};
  ui::LookupComboBox& cmbqualif{add<ui::LookupComboBox>("cmbqualif")};
  ui::Label& lblPercentualTotal{add<ui::Label>("lblPercentualTotal", "Percentual s/ Capital Total (%)")};
  ui::DBEdit& edtPercentualTotal{add<ui::DBEdit>("edtPercentualTotal")};
  ui::Label& lblPercentualVontante{add<ui::Label>("lblPercentualVontante", "Percentual s/ Capital Vontante (%)")};
  ui::DBEdit& edtPercentualVontante{add<ui::DBEdit>("edtPercentualVontante")};
  ui::Label& lblcpf_rep_leg{add<ui::Label>("lblcpf_rep_leg", "CPF Representante Legal")};
  ui::DBEdit& edtcpf_rep_leg{add<ui::DBEdit>("edtcpf_rep_leg")};
  ui::Label& lblqualif_rep_leg{add<ui::Label>("lblqualif_rep_leg", "Qualificação do Representante Legal")};
  ui::LookupComboBox& cmbqualif_rep_leg{add<ui::LookupComboBox>("cmbqualif_rep_leg")};
  ui::Label& lblRemTrab{add<ui::Label>("lblRemTrab", "Remuneração do Trabalho")};
  ui::DBEdit& edtRemTrab{add<ui::DBEdit>("edtRemTrab")};
  ui::Label& lblLucDiv{add<ui::Label>("lblLucDiv", "Lucros/Dividendos")};
  ui::DBEdit& edtLucDiv{add<ui::DBEdit>("edtLucDiv")};
  ui::Label& lblJurCap{add<ui::Label>("lblJurCap", "Juros sobre o Capital Próprio")};
  ui::DBEdit& edtJurCap{add<ui::DBEdit>("edtJurCap")};
  ui::Label& lblDemRend{add<ui::Label>("lblDemRend", "Demais Rendimentos")};
  ui::DBEdit& edtDemRend{add<ui::DBEdit>("edtDemRend")};
  ui::Label& lblIrRet{add<ui::Label>("lblIrRet", "IR retido na Fonte")};
  ui::DBEdit& edtIrRet{add<ui::DBEdit>("edtIrRet")};

  ui::DatasetComponent& Q_ECF_QUALIFICACAO_SOCIO{
      create<ui::DatasetComponent>("Q_ECF_QUALIFICACAO_SOCIO", TF_DetailGrid5::connection())};
  ui::DataSource& DS_ECF_QUALIFICACAO_SOCIO{
      create<ui::DataSource>("DS_ECF_QUALIFICACAO_SOCIO", &Q_ECF_QUALIFICACAO_SOCIO.dataset)};
  ui::DatasetComponent& Q_ECF_QUALIFICACAO_RESP_LEGAL{
      create<ui::DatasetComponent>("Q_ECF_QUALIFICACAO_RESP_LEGAL", TF_DetailGrid5::connection())};
  ui::DataSource& DS_ECF_QUALIFICACAO_RESP_LEGAL{
      create<ui::DataSource>("DS_ECF_QUALIFICACAO_RESP_LEGAL", &Q_ECF_QUALIFICACAO_RESP_LEGAL.dataset)};

  void FormShow() override;
  void edtPaisExit();
  void btnPaisClick();
  void rbtind_qualifClick();
  void cmbqualif_rep_legClick();
  void edtCNPJ_CPFExit();
  void edtcpf_rep_legExit();
  void Q_ECF_QUALIFICACAO_SOCIOBeforeOpen();
  // The country of the row's PAIS_CODIGO_SISCOMEX (when above 0) into ID_PAIS and PAIS_DESCRICAO;
  // false, after the refusal's message, when no country has that code.
  bool ChecaPais();

 private:
  [[nodiscard]] db::Field& field(std::string_view name) const;
  void reopenQualifications();
  void refuse(const char* message, ui::MessageIcon icon, ui::Control& focus);
};

}  // namespace apuracao::assessment
