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

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "assessment/AssessmentSave.h"
#include "assessment/SpedGenerationRules.h"
#include "assessment/TF_ApuracaoContabilEmpresaConsolidada.h"
#include "assessment/TF_ApuracaoContabilPlanoContasConsolidado.h"
#include "assessment/TF_ApuracaoContabilY600.h"
#include "assessment/L210Page.h"
#include "assessment/TF_Lalur_IdentificacaoConta_Detalhes.h"
#include "assessment/TaxBook.h"
#include "assessment/TaxBookPage.h"
#include "assessment/TF_MotivoLancamentoExtemporaneo.h"
#include "framework/TF_DetailGrid5.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DatasetComponent.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menu.h"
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
  ui::DBRadioGroup& cxDBRadioOptREFIS{pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioOptREFIS", "Optante pelo REFIS")};
  ui::DBRadioGroup& cxDBRadioOptPAES{pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioOptPAES", "Optante pelo PAES")};
  ui::DBRadioGroup& cxDBRadioOptRTT{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioOptRTT", "Optante pela extinção do RTT")};
  ui::Label& lblCSLL{pgQuestionario.add<ui::Label>("lblCSLL", "PJ Sujeita à Alíquota da CSLL de 15%")};
  ui::DBRadioGroup& cxDBRadioCSLL{pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioCSLL")};
  ui::DBRadioGroup& cxDBRadioAdmFunClu{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioAdmFunClu", "Administradora Fundos e Clubes Investimento")};
  ui::DBRadioGroup& cxDBRadioPartCons{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioPartCons", "Participações em Consórcios de Empresas")};
  ui::DBRadioGroup& cxDBRadioOpExt{pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioOpExt", "Operações com o Exterior")};
  ui::DBRadioGroup& cxDBRadioPartExt{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioPartExt", "Participações no Exterior")};
  ui::DBRadioGroup& cxDBRadioAtivExt{pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioAtivExt", "Ativos no Exterior")};
  ui::DBRadioGroup& cxDBRadioAtivRural{pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioAtivRural", "Atividade Rural")};
  ui::DBRadioGroup& cxDBRadioDoaEleit{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioDoaEleit", "Doações a Campanhas Eleitorais")};
  ui::DBRadioGroup& cxDBRadioComExp{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioComExp", "PJ Comercial Exportadora")};
  ui::DBRadioGroup& cxDBRadioCapInf{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioCapInf", "Capacitação de Informática e Inclusão Digital")};
  ui::DBRadioGroup& cxDBRadioPoloAM{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioPoloAM", "Pólo Industrial de Manaus e Amazônia Ocidental")};
  ui::DBRadioGroup& cxDBRadioZonExp{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioZonExp", "Zonas de Processamento de Exportação")};
  ui::DBRadioGroup& cxDBRadioOPVinc{pgQuestionario.add<ui::DBRadioGroup>(
      "cxDBRadioOPVinc", "Operações com Pessoa Vinculada / Interposta Pessoa / País com Tributação")};
  ui::DBRadioGroup& cxDBRadioPJEnquad{pgQuestionario.add<ui::DBRadioGroup>(
      "cxDBRadioPJEnquad", "PJ Enquadrada nos artigos 48 ou 49 da IN RFB no 1312/2012")};
  ui::DBRadioGroup& cxDBRadioIndFin{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioIndFin", "Indicativo da Existência de FINOR/FINAM/FUNRES")};
  ui::DBRadioGroup& cxDBRadioRedIsen{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioRedIsen", "Isenção e Redução do Imposto para Lucro Presumido")};
  ui::DBRadioGroup& cxDBRadioPartColig{pgQuestionario.add<ui::DBRadioGroup>(
      "cxDBRadioPartColig", "Participação Avaliada pelo Método de Equivalência Patrimonial")};
  ui::DBRadioGroup& cxDBRadioRecExt{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioRecExt", "Recebimento do Exterior ou de Não Residentes")};
  ui::DBRadioGroup& cxDBRadioVendExp{pgQuestionario.add<ui::DBRadioGroup>(
      "cxDBRadioVendExp", "PJ Efetuou Vendas a Empresa Comercial Exportadora com Fim Específico de Exportação")};
  ui::DBRadioGroup& cxDBRadioPgtoExt{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioPgtoExt", "Pagamento ao Exterior ou a Não Residentes")};
  ui::DBRadioGroup& cxDBRadioEcomTi{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioEcomTi", "Comércio Eletrônico e Tecnologia da Informação")};
  ui::DBRadioGroup& cxDBRadioRoyRec{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioRoyRec", "Royalties Recebidos do Brasil e do Exterior")};
  ui::DBRadioGroup& cxDBRadioRoyPag{pgQuestionario.add<ui::DBRadioGroup>(
      "cxDBRadioRoyPag", "Royalties Pagos a Beneficiários do Brasil e do Exterior")};
  ui::DBRadioGroup& cxDBRadioRendServ{pgQuestionario.add<ui::DBRadioGroup>(
      "cxDBRadioRendServ", "Rendimentos Relativos a Serviços, Juros e Dividendos Recebidos do Brasil e do Exterior")};
  ui::DBRadioGroup& cxDBRadioAreaCom{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioAreaCom", "Áreas de Livre Comércio")};
  ui::DBRadioGroup& cxDBRadioInovTec{
      pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioInovTec", "Inovação Tecnológica e Desenvolvimento Tecnológico")};
  ui::DBRadioGroup& cxDBRadioDifFCont{pgQuestionario.add<ui::DBRadioGroup>(
      "cxDBRadioDifFCont", "Existe diferenças entre a contabilidade societária e FCONT")};
  // Both captions are quoted by the closing check of the program indicators.
  ui::Label& lblPJHab{pgQuestionario.add<ui::Label>(
      "lblPJHab",
      "PJ Habilitada ao Repes, Recap, Padis, Reidi, Recine, Retid, Óleo Bunker, Reporto, RET II, RET PMCMV/PCVA, "
      "RET EEI, EBAS Imune, Repetro-Industrialização, Repetro-Nacional,")};
  ui::Label& lblPJHab2{pgQuestionario.add<ui::Label>("lblPJHab2", "Repetro-Permanente e Repetro-Temporário")};
  ui::DBRadioGroup& cxDBRadioPJHab{pgQuestionario.add<ui::DBRadioGroup>("cxDBRadioPJHab")};
  ui::DBRadioGroup& rdgIndLucExp{
      pgQuestionario.add<ui::DBRadioGroup>("rdgIndLucExp", "Existência de Lucro da Exploração")};
  ui::DBRadioGroup& rdgECF_IND_DEREX{pgQuestionario.add<ui::DBRadioGroup>(
      "rdgECF_IND_DEREX", "Declaração sobre utilização dos recursos em moeda estrangeira decorrentes do DEREX")};
  ui::DBRadioGroup& rdgEntidadeIntegranteGrupoMultinacional{pgQuestionario.add<ui::DBRadioGroup>(
      "rdgEntidadeIntegranteGrupoMultinacional", "Entidade Integrante de Grupo Multinacional")};
  ui::DBRadioGroup& rdgECF_IND_PR_TRANSF{pgQuestionario.add<ui::DBRadioGroup>(
      "rdgECF_IND_PR_TRANSF", "Opção pelas novas regras de preços de transferência no ano-calendário 2023")};
  // The program indicators, shown while "PJ Habilitada ..." is "Sim".
  ui::DBRadioGroup& RdG_IND_REPES{tbsInformacoesPrograma.add<ui::DBRadioGroup>(
      "RdG_IND_REPES",
      "Regime Especial de Tributação para a Plataforma de Exportação de Serviços de Tecnologia da Informação (Repes)")};
  ui::DBRadioGroup& RdG_IND_RECAP{tbsInformacoesPrograma.add<ui::DBRadioGroup>(
      "RdG_IND_RECAP", "Regime Especial de Aquisição de Bens de Capital para Empresas Exportadoras (Recap)")};
  ui::DBRadioGroup& RdG_IND_PADIS{tbsInformacoesPrograma.add<ui::DBRadioGroup>(
      "RdG_IND_PADIS", "Programa de Apoio ao Desenvolvimento Tecnológico da Indústria de Semicondutores (Padis)")};
  ui::DBRadioGroup& RdG_IND_REIDI{tbsInformacoesPrograma.add<ui::DBRadioGroup>(
      "RdG_IND_REIDI", "Regime Especial de Incentivos para o Desenvolvimento da Infraestrutura (Reidi)")};
  ui::DBRadioGroup& RdG_IND_RECINE{tbsInformacoesPrograma.add<ui::DBRadioGroup>(
      "RdG_IND_RECINE",
      "Regime Especial de Tributação para Desenvolvimento da Atividade de Exibição Cinematográfica (Recine)")};
  ui::DBRadioGroup& RdG_IND_RETID{tbsInformacoesPrograma.add<ui::DBRadioGroup>(
      "RdG_IND_RETID", "Regime Especial Tributário para a Indústria de Defesa (Retid)")};
  ui::DBRadioGroup& rdgIND_OLEO_BUNKER{
      tbsInformacoesPrograma.add<ui::DBRadioGroup>("rdgIND_OLEO_BUNKER", "Regime de Suspensão de Óleo Bunker")};
  ui::DBRadioGroup& rdgIND_REPORTO{tbsInformacoesPrograma.add<ui::DBRadioGroup>(
      "rdgIND_REPORTO",
      "Regime Tributário para o Incentivo à Modernização e à Ampliação da Estrutura Portuária (Reporto)")};
  ui::DBRadioGroup& rdgIND_RET_II{
      tbsInformacoesPrograma.add<ui::DBRadioGroup>("rdgIND_RET_II",
                                                   "Regime Especial de Tributação Aplicável às Incorporações "
                                                   "Imobiliárias Objeto de Patrimônio de Afetação (RET-II)")};
  ui::Label& lblRET_PMCMV{tbsInformacoesPrograma.add<ui::Label>(
      "lblRET_PMCMV",
      "Regime Especial de Tributação Aplicável às Construções de Unidades Habitacionais Contratadas no Âmbito")};
  ui::Label& lblRET_PMCMV2{
      tbsInformacoesPrograma.add<ui::Label>("lblRET_PMCMV2", "do Programa Minha Casa, Minha Vida (RET-PMCMV) ")};
  ui::DBRadioGroup& rdgIND_RET_PMCMV{tbsInformacoesPrograma.add<ui::DBRadioGroup>("rdgIND_RET_PMCMV")};
  ui::DBRadioGroup& rdgIND_RET_EEI{
      tbsInformacoesPrograma.add<ui::DBRadioGroup>("rdgIND_RET_EEI",
                                                   "Regime Especial de Tributação Aplicável às Construções ou Reformas "
                                                   "de Estabelecimentos de Educação Infantil (RET-EEI)")};
  ui::DBRadioGroup& rdgIND_EBAS{
      tbsInformacoesPrograma.add<ui::DBRadioGroup>("rdgIND_EBAS", "Entidade Beneficente de Assistência Social (EBAS)")};
  ui::Label& lblREPETRO_INDUSTRIALIZACAO{
      tbsInformacoesPrograma.add<ui::Label>("lblREPETRO_INDUSTRIALIZACAO",
                                            "Regime Especial de Industrialização de Bens Destinados às Atividades de "
                                            "Exploração, de Desenvolvimento e de Produção de Petróleo, ")};
  ui::Label& lblREPETRO_INDUSTRIALIZACAO2{tbsInformacoesPrograma.add<ui::Label>(
      "lblREPETRO_INDUSTRIALIZACAO2", "de Gás Natural e de Outros Hidrocarbonetos Fluidos (REPETRO-INDUSTRIALIZAÇÃO)")};
  ui::DBRadioGroup& rdgIND_REPETRO_INDUSTRIALIZACAO{
      tbsInformacoesPrograma.add<ui::DBRadioGroup>("rdgIND_REPETRO_INDUSTRIALIZACAO")};
  ui::Label& lblREPETRO_NACIONAL{
      tbsInformacoesPrograma.add<ui::Label>("lblREPETRO_NACIONAL",
                                            "Regime Tributário e Aduaneiro Especial de Utilização Econômica de Bens "
                                            "Destinados às Atividades de Exploração, Desenvolvimento e ")};
  ui::Label& lblREPETRO_NACIONAL2{tbsInformacoesPrograma.add<ui::Label>(
      "lblREPETRO_NACIONAL2", "Produção das Jazidas de Petróleo e de Gás Natural, na modalidade REPETRO-NACONAL")};
  ui::DBRadioGroup& rdgIND_REPETRO_NACIONAL{tbsInformacoesPrograma.add<ui::DBRadioGroup>("rdgIND_REPETRO_NACIONAL")};
  ui::Label& lblREPETRO_PERMANENTE{
      tbsInformacoesPrograma.add<ui::Label>("lblREPETRO_PERMANENTE",
                                            "Regime Tributário e Aduaneiro Especial de Utilização Econômica de Bens "
                                            "Destinados às Atividades de Exploração, Desenvolvimento e ")};
  ui::Label& lblREPETRO_PERMANENTE2{tbsInformacoesPrograma.add<ui::Label>(
      "lblREPETRO_PERMANENTE2", "Produção das Jazidas de Petróleo e de Gás Natural, na modalidade REPETRO-PERMANENTE")};
  ui::DBRadioGroup& rdgIND_REPETRO_PERMANENTE{
      tbsInformacoesPrograma.add<ui::DBRadioGroup>("rdgIND_REPETRO_PERMANENTE")};
  ui::Label& lblREPETRO_TEMPORARIO{
      tbsInformacoesPrograma.add<ui::Label>("lblREPETRO_TEMPORARIO",
                                            "Regime Tributário e Aduaneiro Especial de Utilização Econômica de Bens "
                                            "Destinados às Atividades de Exploração, Desenvolvimento e ")};
  ui::Label& lblREPETRO_TEMPORARIO2{tbsInformacoesPrograma.add<ui::Label>(
      "lblREPETRO_TEMPORARIO2", "Produção das Jazidas de Petróleo e de Gás Natural, na modalidade REPETRO-TEMPORARIO")};
  ui::DBRadioGroup& rdgIND_REPETRO_TEMPORARIO{
      tbsInformacoesPrograma.add<ui::DBRadioGroup>("rdgIND_REPETRO_TEMPORARIO")};
  ui::Label& Lbl_Outros{
      tbsInformacoesPrograma.add<ui::Label>("Lbl_Outros", "Habilita para outros tipos de benefícios fiscais")};
  ui::DBRadioGroup& RdG_IND_OUTROS{tbsInformacoesPrograma.add<ui::DBRadioGroup>("RdG_IND_OUTROS")};

  // Shows or hides the page "Identificação dos Tipos de Programa".
  void MostraAbaTiposPrograma(bool visible);
  void cxDBRadioPJHabClick();
  // While editing with "Optante pela extinção do RTT" = "Sim", ECF_DIF_FCONT is null.
  void cxDBRadioOptRTTPropertiesChange();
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
  ui::Label& lblHashSubstituida{
      pnlECDRespTermo.add<ui::Label>("lblHashSubstituida", "Hash da Escrituração Substituída")};
  ui::DBEdit& edtHashSubstituida{pnlECDRespTermo.add<ui::DBEdit>("edtHashSubstituida")};
  ui::Label& lblNomeArquivo{
      pnlECDRespTermo.add<ui::Label>("lblNomeArquivo", "Termo de Verificação para Fins de Substituição")};
  ui::DBEdit& edtNomeArquivo{pnlECDRespTermo.add<ui::DBEdit>("edtNomeArquivo")};
  ui::SpeedButton& btnBuscarTermo{pnlECDRespTermo.add<ui::SpeedButton>("btnBuscarTermo", "Anexar")};
  ui::SpeedButton& btnExcluirTermo{pnlECDRespTermo.add<ui::SpeedButton>("btnExcluirTermo", "Excluir")};
  ui::Label& lblMotivoSubstituicao{pnlECDRespTermo.add<ui::Label>("lblMotivoSubstituicao", "Motivo da Substituição")};
  ui::DBComboBox& cmbMotivoSubstituicao{pnlECDRespTermo.add<ui::DBComboBox>("cmbMotivoSubstituicao")};
  ui::GroupBox& grpbxResponsavelTermo{pnlECDRespTermo.add<ui::GroupBox>("grpbxResponsavelTermo")};
  ui::Label& lblCPFRespTermo{grpbxResponsavelTermo.add<ui::Label>("lblCPFRespTermo", "CNPJ/CPF")};
  ui::DBEdit& edtCPFRespTermo{grpbxResponsavelTermo.add<ui::DBEdit>("edtCPFRespTermo")};
  ui::Label& lblNomeRespTermo{grpbxResponsavelTermo.add<ui::Label>("lblNomeRespTermo", "Nome")};
  ui::DBEdit& edtNomeRespTermo{grpbxResponsavelTermo.add<ui::DBEdit>("edtNomeRespTermo")};
  ui::Label& lblCRCRespTermo{grpbxResponsavelTermo.add<ui::Label>("lblCRCRespTermo", "CRC")};
  ui::DBEdit& edtCRCRespTermo{grpbxResponsavelTermo.add<ui::DBEdit>("edtCRCRespTermo")};
  ui::Label& lblUFRespTermo{grpbxResponsavelTermo.add<ui::Label>("lblUFRespTermo", "UF")};
  ui::LookupComboBox& lkpUFRespTermo{grpbxResponsavelTermo.add<ui::LookupComboBox>("lkpUFRespTermo")};
  ui::Label& lblDataCRCRespTermo{grpbxResponsavelTermo.add<ui::Label>("lblDataCRCRespTermo", "Validade CRC")};
  ui::DBDateEdit& edtDataCRCRespTermo{grpbxResponsavelTermo.add<ui::DBDateEdit>("edtDataCRCRespTermo")};
  ui::Label& lblFoneRespTermo{grpbxResponsavelTermo.add<ui::Label>("lblFoneRespTermo", "Fone")};
  ui::DBEdit& edtFoneRespTermo{grpbxResponsavelTermo.add<ui::DBEdit>("edtFoneRespTermo")};
  ui::Label& lblEmailRespTermo{grpbxResponsavelTermo.add<ui::Label>("lblEmailRespTermo", "e-mail")};
  ui::DBEdit& edtEmailRespTermo{grpbxResponsavelTermo.add<ui::DBEdit>("edtEmailRespTermo")};
  ui::Label& lblQualificacaoResponsavelTermo{
      grpbxResponsavelTermo.add<ui::Label>("lblQualificacaoResponsavelTermo", "Qualificação")};
  ui::LookupComboBox& dblkpQualificacaoResponsavelTermo{
      grpbxResponsavelTermo.add<ui::LookupComboBox>("dblkpQualificacaoResponsavelTermo")};
  ui::FileDialog& opnTermo{create<ui::FileDialog>("opnTermo", ui::DialogKind::Open)};

  // pnlECDRespTermo visible exactly for a substitute bookkeeping.
  void rdgRetificadoraECDClick();
  // The chosen RTF file and its name into the stored assessment at once, outside the pending edit.
  void btnBuscarTermoClick();
  void btnExcluirTermoClick();
  // END OF the verification term

  // =====================================================================
  // Partners (Y600) and late entries (DetailPartnersPage.cpp, DetailLateEntriesPage.cpp)
  // =====================================================================
  // The assessment's partners, changed through the partner window and applied by its save.
  ui::DatasetComponent& Q_Y600{create<ui::DatasetComponent>("Q_Y600", TF_DetailGrid5::connection())};
  ui::DataSource& DS_Y600{create<ui::DataSource>("DS_Y600", &Q_Y600.dataset)};
  ui::Panel& pnlY600Botoes{tbsY600.add<ui::Panel>("pnlY600Botoes")};
  ui::Button& btnAdicionarY600{pnlY600Botoes.add<ui::Button>("btnAdicionarY600", "Adicionar")};
  ui::Button& btnModificaY600{pnlY600Botoes.add<ui::Button>("btnModificaY600", "Modificar")};
  ui::Button& btnExcluirY600{pnlY600Botoes.add<ui::Button>("btnExcluirY600", "Excluir")};
  ui::DataGrid& CXG_Y600{tbsY600.add<ui::DataGrid>("CXG_Y600")};
  ui::PopupMenu& PopupY600{create<ui::PopupMenu>("PopupY600")};
  ui::MenuItem& AdicionaY6001{addMenuItem(PopupY600, "AdicionaY6001", "&Adiciona", "Insert")};
  ui::MenuItem& ModificaY6001{addMenuItem(PopupY600, "ModificaY6001", "&Modifica", "Enter")};
  ui::MenuItem& ExcluiY6001{addMenuItem(PopupY600, "ExcluiY6001", "&Exclui", "Ctrl+Delete")};
  TF_ApuracaoContabilY600& F_ApuracaoContabilY600{
      create<TF_ApuracaoContabilY600>("F_ApuracaoContabilY600", TF_DetailGrid5::connection(), DS_Y600)};

  // The late entries: each insertion and removal is stored at once.
  ui::Panel& pnlPesquisaExtemporaneo{pgExtemporaneos.add<ui::Panel>("pnlPesquisaExtemporaneo")};
  ui::Label& lblDataIniExtemporaneo{pnlPesquisaExtemporaneo.add<ui::Label>("lblDataIniExtemporaneo", "Data Inicial")};
  ui::DateEdit& edtDataIniExtemporaneo{pnlPesquisaExtemporaneo.add<ui::DateEdit>("edtDataIniExtemporaneo")};
  ui::Label& lblDataFimExtemporaneo{pnlPesquisaExtemporaneo.add<ui::Label>("lblDataFimExtemporaneo", "Data Final")};
  ui::DateEdit& edtDataFimExtemporaneo{pnlPesquisaExtemporaneo.add<ui::DateEdit>("edtDataFimExtemporaneo")};
  ui::GroupBox& grbLancaExtemporaneo{pgExtemporaneos.add<ui::GroupBox>("grbLancaExtemporaneo")};
  ui::Panel& pnlLancaExtemporaneoBotoes{grbLancaExtemporaneo.add<ui::Panel>("pnlLancaExtemporaneoBotoes")};
  ui::Button& B_InserirLancaExtemporaneo{
      pnlLancaExtemporaneoBotoes.add<ui::Button>("B_InserirLancaExtemporaneo", "Inserir")};
  ui::Button& B_ExcluirLancaExtemporaneo{
      pnlLancaExtemporaneoBotoes.add<ui::Button>("B_ExcluirLancaExtemporaneo", "Excluir")};
  ui::DataGrid& CXG_LancaExtemporaneo{grbLancaExtemporaneo.add<ui::DataGrid>("CXG_LancaExtemporaneo")};
  ui::GroupBox& grbItemLancaExtemporaneo{pgExtemporaneos.add<ui::GroupBox>("grbItemLancaExtemporaneo")};
  ui::DataGrid& CXG_ItemLancaExtemporaneo{grbItemLancaExtemporaneo.add<ui::DataGrid>("CXG_ItemLancaExtemporaneo")};
  ui::DatasetComponent& qryLancaExtemporaneo{
      create<ui::DatasetComponent>("qryLancaExtemporaneo", TF_DetailGrid5::connection())};
  ui::DataSource& dsLancaExtemporaneo{create<ui::DataSource>("dsLancaExtemporaneo", &qryLancaExtemporaneo.dataset)};
  ui::DatasetComponent& qryItemLancaExtemporaneo{
      create<ui::DatasetComponent>("qryItemLancaExtemporaneo", TF_DetailGrid5::connection())};
  ui::DataSource& dsItemLancaExtemporaneo{
      create<ui::DataSource>("dsItemLancaExtemporaneo", &qryItemLancaExtemporaneo.dataset)};
  TF_MotivoLancamentoExtemporaneo& F_MotivoLancamentoExtemporaneo{
      create<TF_MotivoLancamentoExtemporaneo>("F_MotivoLancamentoExtemporaneo")};

  // Entering tbsY600 stores a new or changed assessment first, so that its partners have a row to refer to.
  void pagGeraisIdentificacaoAssinantesChange();
  void btnAdicionarY600Click();
  void btnModificaY600Click();
  void btnExcluirY600Click();
  // Defaults of a new partner (hooked as the list's new-record defaults, so they are not the user's input).
  void Q_Y600AfterInsert();
  void Q_Y600AfterOpen();
  void Q_Y600BeforePost();
  // Reopens Q_Y600 for the assessment.
  void reopenPartners();
  // The assessment's accountant or representative signs with qualification 203 or 205.
  [[nodiscard]] bool partnerSigner() const;

  void B_InserirLancaExtemporaneoClick();
  void B_ExcluirLancaExtemporaneoClick();
  void edtDataIniExtemporaneoExit();
  void edtDataFimExtemporaneoExit();
  void qryLancaExtemporaneoBeforeOpen();
  void qryLancaExtemporaneoAfterScroll();
  void qryLancaExtemporaneoAfterDelete();
  void qryLancaExtemporaneoAfterPost();
  // Stores the entry as late for this assessment with its reason, in one transaction; a failure
  // stores nothing and shows the database's message. True when stored. The list is reopened either way.
  bool InsereLancamentoExtemporaneo(const std::string& motivo, std::int64_t idLancamento);
  // END OF partners and late entries

  // =====================================================================
  // Consolidation (DetailConsolidationPage.cpp)
  // =====================================================================
  ui::DBCheckBox& DBCheckBox1{pgConsolidacao.add<ui::DBCheckBox>("DBCheckBox1", "Possui Escrituração Consolidada")};
  ui::GroupBox& grbEmpresasConsolidadas{pgConsolidacao.add<ui::GroupBox>("grbEmpresasConsolidadas")};
  ui::Panel& pnlEmpConsolidadaBotoes{grbEmpresasConsolidadas.add<ui::Panel>("pnlEmpConsolidadaBotoes")};
  ui::Button& B_InserirEmpConsolidada{pnlEmpConsolidadaBotoes.add<ui::Button>("B_InserirEmpConsolidada", "Inserir")};
  ui::Button& B_AlterarEmpConsolidada{pnlEmpConsolidadaBotoes.add<ui::Button>("B_AlterarEmpConsolidada", "Alterar")};
  ui::Button& B_ExcluirEmpConsolidada{pnlEmpConsolidadaBotoes.add<ui::Button>("B_ExcluirEmpConsolidada", "Excluir")};
  ui::DataGrid& cxGridEmpresasConsolidadas{grbEmpresasConsolidadas.add<ui::DataGrid>("cxGridEmpresasConsolidadas")};
  ui::GroupBox& grbPlanoConsolidado{pgConsolidacao.add<ui::GroupBox>("grbPlanoConsolidado")};
  ui::Panel& pnlPlanoConsolidadoBotoes{grbPlanoConsolidado.add<ui::Panel>("pnlPlanoConsolidadoBotoes")};
  ui::Button& B_AlterarPlanoContas{pnlPlanoConsolidadoBotoes.add<ui::Button>("B_AlterarPlanoContas", "Alterar")};
  ui::DataGrid& cxGridPlanoConsolidado{grbPlanoConsolidado.add<ui::DataGrid>("cxGridPlanoConsolidado")};
  ui::PopupMenu& PopupEmpConsolidada{create<ui::PopupMenu>("PopupEmpConsolidada")};
  ui::MenuItem& AdicionaEmpConsolidada1{addMenuItem(PopupEmpConsolidada, "AdicionaEmpConsolidada1", "&Adiciona", "Insert")};
  ui::MenuItem& ModificaEmpConsolidada1{addMenuItem(PopupEmpConsolidada, "ModificaEmpConsolidada1", "&Modifica", "Enter")};
  ui::MenuItem& ExcluiEmpConsolidada1{
      addMenuItem(PopupEmpConsolidada, "ExcluiEmpConsolidada1", "&Exclui", "Ctrl+Delete")};
  ui::PopupMenu& PopupPlanoConsolidado{create<ui::PopupMenu>("PopupPlanoConsolidado")};
  ui::MenuItem& AdicionaPlanoConsolidado1{
      addMenuItem(PopupPlanoConsolidado, "AdicionaPlanoConsolidado1", "&Adiciona", "Insert")};
  ui::MenuItem& ModificaPlanoConsolidado1{
      addMenuItem(PopupPlanoConsolidado, "ModificaPlanoConsolidado1", "&Modifica", "Enter")};
  ui::MenuItem& ExcluiPlanoConsolidado1{
      addMenuItem(PopupPlanoConsolidado, "ExcluiPlanoConsolidado1", "&Exclui", "Ctrl+Delete")};
  // The companies taking part, changed through the company window and applied by its save.
  ui::DatasetComponent& Q_EmpresaConsolidada{
      create<ui::DatasetComponent>("Q_EmpresaConsolidada", TF_DetailGrid5::connection())};
  ui::DataSource& DS_EmpresaConsolidada{create<ui::DataSource>("DS_EmpresaConsolidada", &Q_EmpresaConsolidada.dataset)};
  // The assessment company's chart with how far each analytic account is mapped and eliminated.
  ui::DatasetComponent& Q_PlanoContasConsolidado{
      create<ui::DatasetComponent>("Q_PlanoContasConsolidado", TF_DetailGrid5::connection())};
  ui::DataSource& DS_PlanoContasConsolidado{
      create<ui::DataSource>("DS_PlanoContasConsolidado", &Q_PlanoContasConsolidado.dataset)};
  TF_ApuracaoContabilEmpresaConsolidada& F_ApuracaoContabilEmpresaConsolidada{
      create<TF_ApuracaoContabilEmpresaConsolidada>("F_ApuracaoContabilEmpresaConsolidada",
                                                    TF_DetailGrid5::connection(), DS_EmpresaConsolidada)};
  TF_ApuracaoContabilPlanoContasConsolidado& F_ApuracaoContabilPlanoContasConsolidado{
      create<TF_ApuracaoContabilPlanoContasConsolidado>("F_ApuracaoContabilPlanoContasConsolidado",
                                                        TF_DetailGrid5::connection(), DS_PlanoContasConsolidado)};

  void DBCheckBox1Click();
  void B_InserirEmpConsolidadaClick();
  void B_AlterarEmpConsolidadaClick();
  void B_ExcluirEmpConsolidadaClick();
  void B_AlterarPlanoContasClick();
  void Q_EmpresaConsolidadaAfterInsert();
  void Q_EmpresaConsolidadaBeforePost();
  void Q_EmpresaConsolidadaAfterOpen();
  void Q_PlanoContasConsolidadoAfterOpen();
  void Q_PlanoContasConsolidadoAfterScroll();
  void cxGridPlanoConsolidadoDBBandedTableView2CustomDrawCell(std::size_t row, const ui::GridColumn& column,
                                                               ui::CellStyle& style);
  // The consolidation step of a page change: the first visit of a new assessment carries the
  // earlier assessment's set-up over.
  void enterConsolidationPage();
  // END OF consolidation

  // =====================================================================
  // "IRPJ e CSLL": the LALUR and LACS books (DetailTaxBooksPage.cpp, TaxBookPage.h)
  // =====================================================================
  ui::PageControl& PgC_LALUR_LACS_L210{TbS_IRPJ_CSLL.add<ui::PageControl>("PgC_LALUR_LACS_L210")};
  ui::TabSheet& TBS_Lalur{PgC_LALUR_LACS_L210.add<ui::TabSheet>("TBS_Lalur", PgC_LALUR_LACS_L210, "LALUR")};
  ui::TabSheet& TBS_Lacs{PgC_LALUR_LACS_L210.add<ui::TabSheet>("TBS_Lacs", PgC_LALUR_LACS_L210, "LACS")};
  ui::TabSheet& TbS_L210{PgC_LALUR_LACS_L210.add<ui::TabSheet>("TbS_L210", PgC_LALUR_LACS_L210,
                                                               "L210 - Informativo da Composição de Custos")};
  // The part B accounts of the book shown (TIPO_TRIBUTO "I" or "C"), shared by both books' M010 tabs.
  ui::DatasetComponent& Q_M010{create<ui::DatasetComponent>("Q_M010", TF_DetailGrid5::connection())};
  ui::DataSource& DS_M010{create<ui::DataSource>("DS_M010", &Q_M010.dataset)};
  // The assessment's stored period, of which the quarters are those of its start year.
  ui::DatasetComponent& Q_Datas{create<ui::DatasetComponent>("Q_Datas", TF_DetailGrid5::connection())};
  TF_Lalur_IdentificacaoConta_Detalhes& F_Lalur_IdentificacaoConta_Detalhes{
      create<TF_Lalur_IdentificacaoConta_Detalhes>("F_Lalur_IdentificacaoConta_Detalhes",
                                                   TF_DetailGrid5::connection(), DS_M010)};
  TaxBookPage lalur{*this, TBS_Lalur, kLalurPageNames, lalurBook};
  TaxBookPage lacs{*this, TBS_Lacs, kLacsPageNames, lacsBook};
  L210Page l210{*this, TbS_L210};

  struct PeriodDates {
    db::Value start;
    db::Value end;
    std::array<std::pair<db::Value, db::Value>, 4> quarters;  // of the start year; null without a start
  };
  // Reopens Q_Datas for the assessment.
  [[nodiscard]] PeriodDates periodDates();
  // ECF_FORMA_APURACAO is "A".
  [[nodiscard]] bool annualAssessment() const;
  // Reopens Q_M010 for the assessment and the tax ("I", "C"; the ordering follows the book's grid).
  void reopenAccounts(std::string_view tributo);

  // Entering "IRPJ e CSLL": the LALUR tab, the first pages of both books, then LALUR's page change.
  void enterTaxBooksPage();
  void PgC_LALUR_LACS_L210Change();
  void B_AddM010Click(TaxBookPage& page);
  void B_ModM010Click(TaxBookPage& page);
  void B_ExcluiM010Click(TaxBookPage& page);
  void Q_M010AfterOpen();
  void Q_M010AfterInsert();
  void Q_M010BeforePost();
  // The quarter totals of a book's period (null dates: no line is found).
  void AtualizaTotalizadoresLaLur(std::int64_t codigoEmpresa, const db::Value& dataInicial,
                                  const db::Value& dataFinal, std::int64_t idApuracaoContabil);
  void AtualizaTotalizadoresLacs(std::int64_t codigoEmpresa, const db::Value& dataInicial,
                                 const db::Value& dataFinal, std::int64_t idApuracaoContabil);
  // Observes every totals request of the books (tests), before the book's totalizers run.
  std::function<void(const TaxBook& book, const db::Value& dataInicial, const db::Value& dataFinal)> totalsRequested;
  // END OF "IRPJ e CSLL"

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
  void setUpPartnersPage();
  void showPartnersPage();
  void setUpConsolidationPage();
  void showConsolidationPage();
  // Closes both consolidation lists and disables their actions.
  void closeConsolidation();
  // Reopens both lists and enables the actions the box and the lock allow.
  void openConsolidation();
  // The company actions follow the box and the lock; the chart's action also needs an analytic account.
  void enableConsolidationActions();
  void enableChartAction();
  void setUpLateEntriesPage();
  void showLateEntriesPage();
  void setUpTaxBooksPage();
  void showTaxBooksPage();
  // The closing lock of the books' buttons.
  void lockTaxBooks();
  friend class TaxBookPage;
  friend class L210Page;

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
  // An ECF run lets window messages through to repaint its progress: a second
  // "Gerar" clicked meanwhile is ignored.
  bool generatingEcf_ = false;

  // ---- state of the "Gerais" unit ----
  // A field of the edited row, or nullptr while the row is not open.
  [[nodiscard]] db::Field* rowField(std::string_view name) const;
  // The CPF mask for up to 11 characters of the edit's column, the CNPJ mask above, none when empty.
  void applyDocumentMask(ui::DBEdit& edit);
  // END OF the state of "Gerais"

  // ---- state of the questionnaire and term units ----
  // One statement sets ECD_ARQUIVO_RTF and ECD_NOME_ARQUIVO_RTF (both null to remove),
  // then the record is posted, edited again and takes the stored name.
  void storeTermFile(db::Value content, const db::Value& fileName);
  // END OF the state of the questionnaire and term units
};

}  // namespace apuracao::assessment
