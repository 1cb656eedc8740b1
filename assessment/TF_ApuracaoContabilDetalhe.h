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
  // Branch documents of the company, shown when it has more than one.
  ui::GroupBox& GpB_ApuracaoConsolidada{pnlCabecalho.add<ui::GroupBox>("GpB_ApuracaoConsolidada")};
  ui::Label& lblCNPJMatriz{GpB_ApuracaoConsolidada.add<ui::Label>("lblCNPJMatriz", "CNPJ/I.E. Matriz:")};
  ui::Label& Lbl_CNPJConsolidada{GpB_ApuracaoConsolidada.add<ui::Label>("Lbl_CNPJConsolidada")};
  ui::Label& lblFiliais{GpB_ApuracaoConsolidada.add<ui::Label>("lblFiliais", "Filiais:")};
  ui::Memo& Memo_CNPJConsolidada{GpB_ApuracaoConsolidada.add<ui::Memo>("Memo_CNPJConsolidada")};
  ui::DatasetComponent& qryFiliaisConsolidadas{
      create<ui::DatasetComponent>("qryFiliaisConsolidadas", TF_DetailGrid5::connection())};

  // The lists of the tax parameters (views of the ERP database; the text is "code - description").
  ui::DatasetComponent& qryIndicadorSituacaoEspecial{
      create<ui::DatasetComponent>("qryIndicadorSituacaoEspecial", TF_DetailGrid5::connection())};
  ui::DataSource& dsIndicadorSituacaoEspecial{
      create<ui::DataSource>("dsIndicadorSituacaoEspecial", &qryIndicadorSituacaoEspecial.dataset)};
  ui::DatasetComponent& qryIndicadorInicioPeriodo{
      create<ui::DatasetComponent>("qryIndicadorInicioPeriodo", TF_DetailGrid5::connection())};
  ui::DataSource& dsIndicadorInicioPeriodo{
      create<ui::DataSource>("dsIndicadorInicioPeriodo", &qryIndicadorInicioPeriodo.dataset)};
  ui::DatasetComponent& qryIndicadorTipoECF{
      create<ui::DatasetComponent>("qryIndicadorTipoECF", TF_DetailGrid5::connection())};
  ui::DataSource& dsIndicadorTipoECF{create<ui::DataSource>("dsIndicadorTipoECF", &qryIndicadorTipoECF.dataset)};
  ui::DatasetComponent& qryFormaTributacao{
      create<ui::DatasetComponent>("qryFormaTributacao", TF_DetailGrid5::connection())};
  ui::DataSource& dsFormaTributacao{create<ui::DataSource>("dsFormaTributacao", &qryFormaTributacao.dataset)};
  ui::DatasetComponent& qryFormaTributacaoPeriodo{
      create<ui::DatasetComponent>("qryFormaTributacaoPeriodo", TF_DetailGrid5::connection())};
  ui::DataSource& dsFormaTributacaoPeriodo{
      create<ui::DataSource>("dsFormaTributacaoPeriodo", &qryFormaTributacaoPeriodo.dataset)};
  ui::DatasetComponent& qryQualificacaoPJ{
      create<ui::DatasetComponent>("qryQualificacaoPJ", TF_DetailGrid5::connection())};
  ui::DataSource& dsQualificacaoPJ{create<ui::DataSource>("dsQualificacaoPJ", &qryQualificacaoPJ.dataset)};
  ui::DatasetComponent& qryFormaApurEstimaMensal{
      create<ui::DatasetComponent>("qryFormaApurEstimaMensal", TF_DetailGrid5::connection())};
  ui::DataSource& dsFormaApurEstimaMensal{
      create<ui::DataSource>("dsFormaApurEstimaMensal", &qryFormaApurEstimaMensal.dataset)};
  ui::DatasetComponent& qryEscrituracao{create<ui::DatasetComponent>("qryEscrituracao", TF_DetailGrid5::connection())};
  ui::DataSource& dsEscrituracao{create<ui::DataSource>("dsEscrituracao", &qryEscrituracao.dataset)};
  ui::DatasetComponent& qryCodQualificacaoEmp{
      create<ui::DatasetComponent>("qryCodQualificacaoEmp", TF_DetailGrid5::connection())};
  ui::DataSource& dsCodQualificacaoEmp{create<ui::DataSource>("dsCodQualificacaoEmp", &qryCodQualificacaoEmp.dataset)};
  ui::DatasetComponent& qryEstoqueFinal{create<ui::DatasetComponent>("qryEstoqueFinal", TF_DetailGrid5::connection())};
  ui::DataSource& dsEstoqueFinal{create<ui::DataSource>("dsEstoqueFinal", &qryEstoqueFinal.dataset)};
  ui::DatasetComponent& qryIndRecReceita{create<ui::DatasetComponent>("qryIndRecReceita", TF_DetailGrid5::connection())};
  ui::DataSource& dsIndRecReceita{create<ui::DataSource>("dsIndRecReceita", &qryIndRecReceita.dataset)};
  // Fixed list of the referential charts, filled on show.
  ui::DatasetComponent& qryPlanoReferencial{create<ui::DatasetComponent>("qryPlanoReferencial")};
  ui::DataSource& dsPlanoReferencial{create<ui::DataSource>("dsPlanoReferencial", &qryPlanoReferencial.dataset)};
  // States of the CRC, without "EX"; any signatory's state list may use it.
  ui::DatasetComponent& qryUF{create<ui::DatasetComponent>("qryUF", TF_DetailGrid5::connection())};
  ui::DataSource& dsUF{create<ui::DataSource>("dsUF", &qryUF.dataset)};

  ui::DBRadioGroup& rgFormaApuracao{pgGerais.add<ui::DBRadioGroup>("rgFormaApuracao", "Forma Apuração Exercício")};
  ui::Label& lblIndicadorSituacaoEspecial{
      pgGerais.add<ui::Label>("lblIndicadorSituacaoEspecial", "Indicador de Situação Especial")};
  ui::LookupComboBox& cmbIndicadorSituacaoEspecial{pgGerais.add<ui::LookupComboBox>("cmbIndicadorSituacaoEspecial")};
  ui::Label& lblDataSituacaoEspecial{pgGerais.add<ui::Label>("lblDataSituacaoEspecial", "Data Sit. Especial")};
  ui::DBDateEdit& edtDataSituacaoEspecial2{pgGerais.add<ui::DBDateEdit>("edtDataSituacaoEspecial2")};
  ui::Label& lblIndicadorInicioPeriodo{
      pgGerais.add<ui::Label>("lblIndicadorInicioPeriodo", "Indicador do Início do Período")};
  ui::LookupComboBox& cmbIndicadorInicioPeriodo{pgGerais.add<ui::LookupComboBox>("cmbIndicadorInicioPeriodo")};
  ui::Label& lblIndicadorTipoECF{pgGerais.add<ui::Label>("lblIndicadorTipoECF", "Indicador do Tipo da ECD/ECF")};
  ui::LookupComboBox& cmbIndicadorTipoECF{pgGerais.add<ui::LookupComboBox>("cmbIndicadorTipoECF")};
  ui::Label& lblCodigoSCP{pgGerais.add<ui::Label>("lblCodigoSCP", "Código SCP")};
  ui::DBEdit& edtCodigoSCP{pgGerais.add<ui::DBEdit>("edtCodigoSCP")};
  ui::Label& lblQtdeSCP{pgGerais.add<ui::Label>("lblQtdeSCP", "Qtd de SCP")};
  ui::DBEdit& edtQtdeSCP{pgGerais.add<ui::DBEdit>("edtQtdeSCP")};
  ui::Label& lblFormaTributacao{pgGerais.add<ui::Label>("lblFormaTributacao", "Forma Tributação")};
  ui::LookupComboBox& cmbFormaTributacao{pgGerais.add<ui::LookupComboBox>("cmbFormaTributacao")};
  ui::Label& lblFormaTributacaoPeriodoDetalhe{
      pgGerais.add<ui::Label>("lblFormaTributacaoPeriodoDetalhe", "Forma Tributação no Período (Detalhe)")};
  ui::LookupComboBox& cmbFormaTributacaoPeriodoDetalhe{
      pgGerais.add<ui::LookupComboBox>("cmbFormaTributacaoPeriodoDetalhe")};
  ui::Label& lblQualificacaoPessoaJuridica{
      pgGerais.add<ui::Label>("lblQualificacaoPessoaJuridica", "Qualificação da Pessoa Jurídica")};
  ui::LookupComboBox& cmbQualificacaoPessoaJuridica{pgGerais.add<ui::LookupComboBox>("cmbQualificacaoPessoaJuridica")};
  ui::Label& lblFormaApuracaoEstimativaMensal{
      pgGerais.add<ui::Label>("lblFormaApuracaoEstimativaMensal", "Forma de Apuração da Estimativa Mensal")};
  ui::LookupComboBox& cmbFormaApuracaoEstimativaMensal{
      pgGerais.add<ui::LookupComboBox>("cmbFormaApuracaoEstimativaMensal")};
  ui::Label& lblEscrituracao{pgGerais.add<ui::Label>("lblEscrituracao", "Escrituração")};
  ui::LookupComboBox& cmbEscrituracao{pgGerais.add<ui::LookupComboBox>("cmbEscrituracao")};
  ui::Label& lblCodQualificacaoEmp{
      pgGerais.add<ui::Label>("lblCodQualificacaoEmp", "Cód. Qualificação do Assinante")};
  ui::LookupComboBox& lkpCodQualificacaoEmp{pgGerais.add<ui::LookupComboBox>("lkpCodQualificacaoEmp")};
  ui::Label& lblEstoqueFinal{pgGerais.add<ui::Label>("lblEstoqueFinal", "Método de Avaliação do Estoque Final")};
  ui::LookupComboBox& lkpEstoqueFinal{pgGerais.add<ui::LookupComboBox>("lkpEstoqueFinal")};
  ui::Label& lblIndRecReceita{
      pgGerais.add<ui::Label>("lblIndRecReceita", "Critério Reconhecimento das Receitas (Lucro Presumido)")};
  ui::LookupComboBox& cmbIndRecReceita{pgGerais.add<ui::LookupComboBox>("cmbIndRecReceita")};
  ui::Label& lblPatrimonioRemanescenteCasoCisao{
      pgGerais.add<ui::Label>("lblPatrimonioRemanescenteCasoCisao", "Patrimônio Remanescente em Caso de Cisão (%)")};
  ui::DBEdit& edtPatrimonioRemanescenteCasoCisao{pgGerais.add<ui::DBEdit>("edtPatrimonioRemanescenteCasoCisao")};
  ui::Label& lblRastreamentoPlanoContas{
      pgGerais.add<ui::Label>("lblRastreamentoPlanoContas", "Código Rastreamento Plano Contas Referencial ")};
  ui::LookupComboBox& cmbRastreamentoPlanoContas{pgGerais.add<ui::LookupComboBox>("cmbRastreamentoPlanoContas")};
  ui::DBCheckBox& chkMudancaPlanoContas{
      pgGerais.add<ui::DBCheckBox>("chkMudancaPlanoContas", "Houve Mudança Plano de Contas")};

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

  // The accountant.
  ui::GroupBox& grbContadorResponsavel{tbsIdentificacaoAssinantes.add<ui::GroupBox>("grbContadorResponsavel")};
  ui::Label& lblCNPJ_CPF{grbContadorResponsavel.add<ui::Label>("lblCNPJ_CPF", "CNPJ/CPF")};
  ui::DBEdit& edtCNPJ_CPF{grbContadorResponsavel.add<ui::DBEdit>("edtCNPJ_CPF")};
  ui::Label& lblNome{grbContadorResponsavel.add<ui::Label>("lblNome", "Nome")};
  ui::DBEdit& edtNome{grbContadorResponsavel.add<ui::DBEdit>("edtNome")};
  ui::Label& lblCRC{grbContadorResponsavel.add<ui::Label>("lblCRC", "CRC")};
  ui::DBEdit& edtCRC{grbContadorResponsavel.add<ui::DBEdit>("edtCRC")};
  ui::Label& lblFone{grbContadorResponsavel.add<ui::Label>("lblFone", "Fone")};
  ui::DBEdit& edtFone{grbContadorResponsavel.add<ui::DBEdit>("edtFone")};
  ui::Label& lblEmail{grbContadorResponsavel.add<ui::Label>("lblEmail", "e-mail")};
  ui::DBEdit& edtEmail{grbContadorResponsavel.add<ui::DBEdit>("edtEmail")};
  ui::Label& lblContadorUF{grbContadorResponsavel.add<ui::Label>("lblContadorUF", "UF")};
  ui::LookupComboBox& lkpContadorUF{grbContadorResponsavel.add<ui::LookupComboBox>("lkpContadorUF")};
  ui::Label& lblContadorCRCData{grbContadorResponsavel.add<ui::Label>("lblContadorCRCData", "Validade CRC")};
  ui::DBDateEdit& edtContadorCRCData{grbContadorResponsavel.add<ui::DBDateEdit>("edtContadorCRCData")};
  ui::Label& lblCodQualificacaoCont{grbContadorResponsavel.add<ui::Label>("lblCodQualificacaoCont", "Qualificação")};
  ui::LookupComboBox& lkpCodQualificacaoCont{grbContadorResponsavel.add<ui::LookupComboBox>("lkpCodQualificacaoCont")};
  ui::RadioButton& rdbRespAssinante1{
      grbContadorResponsavel.add<ui::RadioButton>("rdbRespAssinante1", "Responsável Legal")};
  // The legal representative or director.
  ui::GroupBox& GroupBox2{tbsIdentificacaoAssinantes.add<ui::GroupBox>("GroupBox2")};
  ui::Label& lblCNPJ_CPF_Procurador{GroupBox2.add<ui::Label>("lblCNPJ_CPF_Procurador", "CNPJ/CPF")};
  ui::DBEdit& edtCNPJ_CPF_Procurador{GroupBox2.add<ui::DBEdit>("edtCNPJ_CPF_Procurador")};
  ui::Label& lblNome_Procurador{GroupBox2.add<ui::Label>("lblNome_Procurador", "Nome")};
  ui::DBEdit& edtNome_Procurador{GroupBox2.add<ui::DBEdit>("edtNome_Procurador")};
  ui::Label& lblCRC_Procurador{GroupBox2.add<ui::Label>("lblCRC_Procurador", "CRC")};
  ui::DBEdit& edtCRC_Procurador{GroupBox2.add<ui::DBEdit>("edtCRC_Procurador")};
  ui::Label& lblFone_Procurador{GroupBox2.add<ui::Label>("lblFone_Procurador", "Fone")};
  ui::DBEdit& edtFone_Procurador{GroupBox2.add<ui::DBEdit>("edtFone_Procurador")};
  ui::Label& lblEmail_Procurador{GroupBox2.add<ui::Label>("lblEmail_Procurador", "e-mail")};
  ui::DBEdit& edtEmail_Procurador{GroupBox2.add<ui::DBEdit>("edtEmail_Procurador")};
  ui::Label& lblProcuradorUFCRC{GroupBox2.add<ui::Label>("lblProcuradorUFCRC", "UF")};
  ui::LookupComboBox& lpkProcuradorUFCRC{GroupBox2.add<ui::LookupComboBox>("lpkProcuradorUFCRC")};
  ui::Label& lblProcuradorCRCData{GroupBox2.add<ui::Label>("lblProcuradorCRCData", "Validade CRC")};
  ui::DBDateEdit& edtProcuradorCRCData{GroupBox2.add<ui::DBDateEdit>("edtProcuradorCRCData")};
  ui::Label& lblCodQualificacaoProcurador{GroupBox2.add<ui::Label>("lblCodQualificacaoProcurador", "Qualificação")};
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

  // The signatory documents (also the verification term's signer): hook the
  // edit's OnEnter to documentEnter, OnExit to documentExit and OnKeyPress to
  // documentKeyPress. On entering, the mask goes so that only digits are typed;
  // on leaving, a text of neither 11 (CPF) nor 14 (CNPJ) characters is refused
  // with a warning and the focus goes back, else the matching mask is applied.
  // The column is the edit's data field.
  void documentEnter(ui::DBEdit& edit);
  void documentExit(ui::DBEdit& edit);
  // Lets digits and Backspace through, swallows every other character.
  static void documentKeyPress(char32_t& key);
  // CRC state, validity and number follow the stored qualification code of the
  // signatory named by the sender's tag (1 accountant, 2 representative):
  // enabled for a code containing "900". The term signer's list has tag 1.
  void lkpCodQualificacaoContCloseUp(ui::Component& sender);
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
  // A field of the edited row, or nullptr while the row is not open.
  [[nodiscard]] db::Field* rowField(std::string_view name) const;
  // The CPF mask for up to 11 characters of the edit's column, the CNPJ mask above, none when empty.
  void applyDocumentMask(ui::DBEdit& edit);
  // END OF the state of "Gerais"

  // ---- state of the questionnaire and term units ----
  // END OF the state of the questionnaire and term units
};

}  // namespace apuracao::assessment
