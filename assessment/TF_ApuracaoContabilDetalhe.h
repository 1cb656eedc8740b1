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

#include <cstdint>
#include <optional>
#include <string>

#include "assessment/AssessmentSave.h"
#include "assessment/SpedGenerationRules.h"
#include "framework/TF_DetailGrid5.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DatasetComponent.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Lists.h"
#include "sped/ecd/window/GenerationProgressForm.h"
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

  // =====================================================================
  // "Gerais" and the header's branch documents (DetailGeneralPage.cpp)
  // =====================================================================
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

  // Field rules of the tax parameters; the first three do nothing while the stored assessment is closed.
  void HabilitaCamposSCP();
  void HabilitaDataSituacaoEspecial();
  void HabilitaEscrituracaoPresumido();
  void MostraAbaIRPJCSLL();
  void gerenciaCriterioReceita();
  void MontaFiliaisConsolidadas(std::int64_t company);
  // qryIndicadorSituacaoEspecial and qryIndicadorInicioPeriodo for that ECF layout version.
  void reopenIndicatorLists(const std::string& ecfVersion);
  // END OF "Gerais"

  // =====================================================================
  // "Questionário", "Identificação dos Tipos de Programa" and the
  // verification term of a substitute ECD (DetailQuestionnairePages.cpp)
  // =====================================================================
  ui::Label& lblCSLL{pgQuestionario.add<ui::Label>("lblCSLL", "PJ Sujeita à Alíquota da CSLL de 15%")};
  ui::DBRadioGroup& cxDBRadioCSLL{pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioCSLL")};

  void MostraAbaTiposPrograma(bool visible);
  // "Habilita para outros tipos de benefícios fiscais" only for ECF layouts up to 9 (none without a start date).
  void showOtherBenefits(const std::string& ecfVersion);
  // END OF "Questionário"

  // =====================================================================
  // "Fechamento": closing, the ECD and ECF groups (DetailClosingPage.cpp)
  // =====================================================================
  ui::GroupBox& grbFechamento{pgFechamento.add<ui::GroupBox>("grbFechamento")};
  ui::Label& lblDataFechamento{grbFechamento.add<ui::Label>("lblDataFechamento", "Data Fechamento")};
  ui::DBEdit& edtDataFechamento{grbFechamento.add<ui::DBEdit>("edtDataFechamento")};
  ui::Label& lblUsuarioFechamento{grbFechamento.add<ui::Label>("lblUsuarioFechamento", "Usuário")};
  ui::DBEdit& edtUsuarioFechamento{grbFechamento.add<ui::DBEdit>("edtUsuarioFechamento")};
  ui::Button& B_ImprimirApuracao{grbFechamento.add<ui::Button>("B_ImprimirApuracao", "Fechar")};

  ui::GroupBox& grbECD{pgFechamento.add<ui::GroupBox>("grbECD")};
  ui::Panel& pnlECDTop{grbECD.add<ui::Panel>("pnlECDTop")};
  ui::Label& lblVersaoECD{pnlECDTop.add<ui::Label>("lblVersaoECD", "Versão")};
  ui::Edit& txtVersaoECD{pnlECDTop.add<ui::Edit>("txtVersaoECD")};
  ui::DBRadioGroup& rdgRetificadoraECD{pnlECDTop.add<ui::DBRadioGroup>("rdgRetificadoraECD", "Finalidade da Escrituração")};
  ui::Label& lblCaminhoECD{pnlECDTop.add<ui::Label>("lblCaminhoECD", "Caminho")};
  ui::Edit& edtCaminhoECD{pnlECDTop.add<ui::Edit>("edtCaminhoECD")};
  ui::Button& btnCaminhoECD{pnlECDTop.add<ui::Button>("btnCaminhoECD", "...")};
  ui::Button& btnGerarECD{pnlECDTop.add<ui::Button>("btnGerarECD", "Gerar")};
  ui::Button& btnExportarECD{pnlECDTop.add<ui::Button>("btnExportarECD", "Exportar")};
  ui::Label& lblUltimaDataGeracaoECD{pnlECDTop.add<ui::Label>("lblUltimaDataGeracaoECD", "Última Data Geração")};
  ui::DBEdit& txtUltimaDataGeracaoECD{pnlECDTop.add<ui::DBEdit>("txtUltimaDataGeracaoECD")};
  ui::Label& lblUsuarioECD{pnlECDTop.add<ui::Label>("lblUsuarioECD", "Usuário")};
  ui::DBEdit& txtUsuarioECD{pnlECDTop.add<ui::DBEdit>("txtUsuarioECD")};
  // The verification term's panel: its controls are the questionnaire unit's.
  ui::Panel& pnlECDRespTermo{grbECD.add<ui::Panel>("pnlECDRespTermo")};

  ui::GroupBox& grbECF{pgFechamento.add<ui::GroupBox>("grbECF")};
  ui::Label& lblVersaoECF{grbECF.add<ui::Label>("lblVersaoECF", "Versão")};
  ui::Edit& txtVersaoECF{grbECF.add<ui::Edit>("txtVersaoECF")};
  ui::RadioGroup& rdgRetificadoraECF{grbECF.add<ui::RadioGroup>("rdgRetificadoraECF", "Retificadora")};
  ui::Label& lblCaminhoECF{grbECF.add<ui::Label>("lblCaminhoECF", "Caminho")};
  ui::Edit& edtCaminhoECF{grbECF.add<ui::Edit>("edtCaminhoECF")};
  ui::Button& btnCaminhoECF{grbECF.add<ui::Button>("btnCaminhoECF", "...")};
  ui::Button& btnGerarECF{grbECF.add<ui::Button>("btnGerarECF", "Gerar")};
  ui::Button& btnExportarECF{grbECF.add<ui::Button>("btnExportarECF", "Exportar")};
  ui::Label& lblUltimaDataGeracaoECF{grbECF.add<ui::Label>("lblUltimaDataGeracaoECF", "Última Data Geração")};
  ui::DBEdit& txtUltimaDataGeracaoECF{grbECF.add<ui::DBEdit>("txtUltimaDataGeracaoECF")};
  ui::Label& lblUsuarioECF{grbECF.add<ui::Label>("lblUsuarioECF", "Usuário")};
  ui::DBEdit& txtUsuarioECF{grbECF.add<ui::DBEdit>("txtUsuarioECF")};
  ui::Label& lblJustificativaECFDiferenca{
      grbECF.add<ui::Label>("lblJustificativaECFDiferenca", "Justificativa Diferênça ECF x ECD")};
  ui::DBEdit& edtJustificativaECFDiferenca{grbECF.add<ui::DBEdit>("edtJustificativaECFDiferenca")};
  ui::FileDialog& SaveDialog1{create<ui::FileDialog>("SaveDialog1", ui::DialogKind::Save)};
  // The progress window the generators show through mostraMensagem.
  sped::ecd::GenerationProgressForm& TF_Mensagem{create<sped::ecd::GenerationProgressForm>("TF_Mensagem")};

  // The layout versions of the start date.
  ui::DatasetComponent& qryVersaoECD{create<ui::DatasetComponent>("qryVersaoECD", TF_DetailGrid5::connection())};
  ui::DatasetComponent& qryVersaoECF{create<ui::DatasetComponent>("qryVersaoECF", TF_DetailGrid5::connection())};

  // Closed test of the stored row, refreshed on show, on leaving the start date and after close or reopen.
  bool apFechada = false;
  std::string OldDataInicial;
  std::string NewDataInicial;

  void B_ImprimirApuracaoClick();
  void btnGerarECDClick();
  void btnGerarECFClick();
  void btnExportarECDClick();
  void btnExportarECFClick();
  void btnCaminhoECDClick();
  void btnCaminhoECFClick();
  void edtCaminhoECDKeyDown(ui::Key& key, ui::Shift shift);
  void edtCaminhoECFKeyDown(ui::Key& key, ui::Shift shift);
  // Called back by the generators.
  void GravaArquivoECD();
  void GravaArquivoECF();
  void mostraMensagem(bool ativa, const std::string& tipoArquivo);
  // END OF "Fechamento"

  // =====================================================================
  // The verification term of a substitute ECD, on pnlECDRespTermo (DetailTermPanel.cpp)
  // =====================================================================
  ui::LookupComboBox& dblkpQualificacaoResponsavelTermo{
      pnlECDRespTermo.add<ui::LookupComboBox>("dblkpQualificacaoResponsavelTermo")};

  // pnlECDRespTermo visible exactly for a substitute bookkeeping.
  void rdgRetificadoraECDClick();
  // END OF the verification term

  // =====================================================================
  // Locks, start date, form of assessment, page changes (DetailLocks.cpp)
  // =====================================================================
  void AtivaDesativaCampos();
  void edtDataInicialEnter();
  void edtDataInicialExit();
  void PageControl2Change(bool& allowed);
  // The validation hook of ECF_FORMA_APURACAO while the window is shown: changing
  // between annual and quarterly asks, book by book, to remove the computed periods.
  void ValidaOuApagaApuracao(const db::Field& field, const db::Value& proposed);
  void FormClose(ui::CloseAction& action) override;
  // END OF locks

  // The record is being edited or inserted.
  [[nodiscard]] bool editing() const;
  // The ECF layout version shown (txtVersaoECF), empty without a start date.
  [[nodiscard]] std::string ecfVersion() const { return txtVersaoECF.text(); }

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
  // Each page's unit: its bindings and handlers at creation, its part of the show.
  void setUpGeneralPage();
  void showGeneralPage();
  void setUpQuestionnairePages();
  void showQuestionnairePages();
  void setUpTermPanel();
  void showTermPanel();
  void setUpClosingPage();
  void showClosingPage();
  void setUpLocks();

  // ---- the closing page ----
  [[nodiscard]] std::int64_t assessmentId() const;
  // Reopens both version queries and shows their versions.
  void showVersions();
  // Shows the refusal (when it has a text) and focuses the path edit it is about; false when none.
  bool refused(const std::optional<Refusal>& refusal, ui::Control* pathEdit);
  void saveAndEditAgain();
  void exportBook(SpedBook book, ui::Edit& pathEdit);
  void choosePath(ui::Edit& pathEdit, const char* fileName);

  // ---- locks ----
  // The start year's locks of the revenue criterion and the RTT/FCONT indicators.
  void applyYearLocks(bool closed);
  void installFormHook();
  void removeFormHook();

  TF_ApuracaoContabil& list_;
  bool settingRadios_ = false;

  // ---- state of the "Gerais" unit ----
  // END OF the state of "Gerais"

  // ---- state of the questionnaire and term units ----
  // END OF the state of the questionnaire and term units
};

}  // namespace apuracao::assessment
