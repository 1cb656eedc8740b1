// `TF_ApuracaoContabilDetalhe` ("Apuração Contábil Detalhe"): the detail
// window of one assessment, editing the list window's current row through its
// data source, saved in one transaction by the base detail window.
//
// This is the window's frame: the header, the two page controls with every
// page, and the controls the list window reads when it saves (signatory
// radio buttons, the three qualification look-ups and their lists, the ECD
// layout-version query, the monthly-estimate look-up, the start date and the
// CSLL rate group). Each page's own controls and rules are added on its
// TabSheet by the unit of that page, without reshaping the frame.
//
// Life: created by the list window each time that is shown, released with it.
//   NovoRegistro/AlteraRegistro (base) --FormShow--> lists opened, first pages, radio buttons from the row
//   saved by the base (Grava); the list's MainTableBeforePost reads inputs()
#pragma once

#include <string>

#include "assessment/AssessmentSave.h"
#include "framework/TF_DetailGrid5.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DatasetComponent.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/LookupComboBox.h"

namespace apuracao::assessment {

class TF_ApuracaoContabil;

class TF_ApuracaoContabilDetalhe : public framework::TF_DetailGrid5 {
 public:
  TF_ApuracaoContabilDetalhe(ui::Component& owner, std::string name, db::Connection& connection,
                             TF_ApuracaoContabil& list);

  [[nodiscard]] TF_ApuracaoContabil& list() const { return list_; }

  // ---- header ----
  ui::Panel& pnlCabecalho{create<ui::Panel>("pnlCabecalho")};
  ui::DBEdit& txtApuracao{pnlCabecalho.add<ui::DBEdit>("txtApuracao")};
  ui::Label& txtEmpresa{pnlCabecalho.add<ui::Label>("txtEmpresa")};
  ui::Label& lblDataInicial{pnlCabecalho.add<ui::Label>("lblDataInicial", "Data Inicial")};
  ui::DBDateEdit& edtDataInicial{pnlCabecalho.add<ui::DBDateEdit>("edtDataInicial")};
  ui::Label& lblDataFinal{pnlCabecalho.add<ui::Label>("lblDataFinal", "Data Final")};
  ui::DBDateEdit& edtDataFinal{pnlCabecalho.add<ui::DBDateEdit>("edtDataFinal")};
  ui::Label& lblDataCriacao{pnlCabecalho.add<ui::Label>("lblDataCriacao", "Data Criação")};
  ui::DBEdit& txtDataCriacao{pnlCabecalho.add<ui::DBEdit>("txtDataCriacao")};
  ui::Label& lblUsuario{pnlCabecalho.add<ui::Label>("lblUsuario", "Usuário")};
  ui::DBEdit& txtUsuario{pnlCabecalho.add<ui::DBEdit>("txtUsuario")};

  // ---- pages ----
  ui::PageControl& PageControl1{create<ui::PageControl>("PageControl1")};
  ui::TabSheet& pgParametros{PageControl1.add<ui::TabSheet>("pgParametros", PageControl1, "Parâmetros")};
  ui::TabSheet& pgFechamento{PageControl1.add<ui::TabSheet>("pgFechamento", PageControl1, "Fechamento")};
  ui::PageControl& PageControl2{pgParametros.add<ui::PageControl>("PageControl2")};
  ui::TabSheet& pgGerais{PageControl2.add<ui::TabSheet>("pgGerais", PageControl2, "Gerais")};
  ui::TabSheet& pgConsolidacao{PageControl2.add<ui::TabSheet>("pgConsolidacao", PageControl2, "Consolidação")};
  ui::TabSheet& pgExtemporaneos{
      PageControl2.add<ui::TabSheet>("pgExtemporaneos", PageControl2, "Lançamentos Extemporâneos")};
  ui::TabSheet& pgQuestionario{PageControl2.add<ui::TabSheet>("pgQuestionario", PageControl2, "Questionário")};
  ui::TabSheet& tbsInformacoesPrograma{PageControl2.add<ui::TabSheet>(
      "tbsInformacoesPrograma", PageControl2, "Identificação dos Tipos de Programa")};
  ui::TabSheet& TbS_IRPJ_CSLL{PageControl2.add<ui::TabSheet>("TbS_IRPJ_CSLL", PageControl2, "IRPJ e CSLL")};

  // ---- "Gerais": monthly estimate and signatories ----
  ui::DatasetComponent& qryFormaApurEstimaMensal{create<ui::DatasetComponent>("qryFormaApurEstimaMensal", TF_DetailGrid5::connection())};
  ui::DataSource& dsFormaApurEstimaMensal{
      create<ui::DataSource>("dsFormaApurEstimaMensal", &qryFormaApurEstimaMensal.dataset)};
  ui::Label& lblFormaApuracaoEstimativaMensal{
      pgGerais.add<ui::Label>("lblFormaApuracaoEstimativaMensal", "Forma de Apuração da Estimativa Mensal")};
  ui::LookupComboBox& cmbFormaApuracaoEstimativaMensal{
      pgGerais.add<ui::LookupComboBox>("cmbFormaApuracaoEstimativaMensal")};

  ui::PageControl& pagGeraisIdentificacaoAssinantes{pgGerais.add<ui::PageControl>("pagGeraisIdentificacaoAssinantes")};
  ui::TabSheet& tbsIdentificacaoAssinantes{pagGeraisIdentificacaoAssinantes.add<ui::TabSheet>(
      "tbsIdentificacaoAssinantes", pagGeraisIdentificacaoAssinantes, "Identificação dos Assinantes da Escrituração")};
  ui::TabSheet& tbsY600{
      pagGeraisIdentificacaoAssinantes.add<ui::TabSheet>("tbsY600", pagGeraisIdentificacaoAssinantes, "Y600")};

  ui::DatasetComponent& qryCodQualifContador{create<ui::DatasetComponent>("qryCodQualifContador", TF_DetailGrid5::connection())};
  ui::DataSource& dsCodQualifContador{create<ui::DataSource>("dsCodQualifContador", &qryCodQualifContador.dataset)};
  ui::DatasetComponent& qryCodQualifProcurador{create<ui::DatasetComponent>("qryCodQualifProcurador", TF_DetailGrid5::connection())};
  ui::DataSource& dsCodQualifProcurador{
      create<ui::DataSource>("dsCodQualifProcurador", &qryCodQualifProcurador.dataset)};
  ui::DatasetComponent& qryCodQualifRespTermo{create<ui::DatasetComponent>("qryCodQualifRespTermo", TF_DetailGrid5::connection())};
  ui::DataSource& dsCodQualifRespTermo{create<ui::DataSource>("dsCodQualifRespTermo", &qryCodQualifRespTermo.dataset)};

  ui::GroupBox& grbContadorResponsavel{tbsIdentificacaoAssinantes.add<ui::GroupBox>("grbContadorResponsavel")};
  ui::LookupComboBox& lkpCodQualificacaoCont{grbContadorResponsavel.add<ui::LookupComboBox>("lkpCodQualificacaoCont")};
  ui::RadioButton& rdbRespAssinante1{
      grbContadorResponsavel.add<ui::RadioButton>("rdbRespAssinante1", "Responsável Legal")};
  ui::GroupBox& GroupBox2{tbsIdentificacaoAssinantes.add<ui::GroupBox>("GroupBox2")};
  ui::LookupComboBox& lkpCodQualificacaoProcurador{GroupBox2.add<ui::LookupComboBox>("lkpCodQualificacaoProcurador")};
  ui::RadioButton& rdbRespAssinante2{GroupBox2.add<ui::RadioButton>("rdbRespAssinante2", "Responsável Legal")};

  // ---- "Questionário": the CSLL rate group ----
  ui::Label& lblCSLL{pgQuestionario.add<ui::Label>("lblCSLL", "PJ Sujeita à Alíquota da CSLL de 15%")};
  ui::DBRadioGroup& cxDBRadioCSLL{pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioCSLL")};

  // ---- "Fechamento": the verification term's signer ----
  ui::Panel& pnlECDRespTermo{pgFechamento.add<ui::Panel>("pnlECDRespTermo")};
  ui::LookupComboBox& dblkpQualificacaoResponsavelTermo{
      pnlECDRespTermo.add<ui::LookupComboBox>("dblkpQualificacaoResponsavelTermo")};

  // ---- layout version of the start date ----
  ui::DatasetComponent& qryVersaoECD{create<ui::DatasetComponent>("qryVersaoECD", TF_DetailGrid5::connection())};

  // What the list window's save reads from this window.
  [[nodiscard]] DetailInputs inputs();
  // Focuses cmbFormaApuracaoEstimativaMensal when it can take the focus.
  void focusMonthlyEstimate();
  // Reopens qryVersaoECD for the row's start date.
  void reopenVersions();

  void FormShow() override;
  // The two "Responsável Legal" buttons exclude each other across their groups.
  void rdbRespAssinante1Click(ui::Component& sender);

 private:
  TF_ApuracaoContabil& list_;
  bool settingRadios_ = false;
};

}  // namespace apuracao::assessment
