/*
 * Builds and shows the detail window of one assessment over the list window's current row. The
 * constructor binds the header to the list's DS_MainTable and lets each page unit set up its own
 * controls. FormShow refreshes the closing page, the company caption, the field locks and every
 * page, then sets the two signatory radio buttons from the row. inputs() is what the list's save
 * reads: the radio states, the three chosen qualifications and the ECD version for the current
 * start date.
 */
#include "assessment/TF_ApuracaoContabilDetalhe.h"

#include "assessment/DetailBindings.h"
#include "assessment/TF_ApuracaoContabil.h"
#include "platform/db/Dataset.h"

namespace apuracao::assessment {
namespace {

// The entry a qualification look-up stands on, when one is chosen.
std::optional<DetailInputs::Qualification> chosenEntry(const ui::LookupComboBox& box,
                                                       const ui::DatasetComponent& list) {
  // The code and number come from the list's current row, not from the box's key, so the list must
  // stand on the chosen entry.
  const db::Dataset& dataset = list.dataset;
  // No key chosen, or a closed or empty list, gives no qualification.
  if (box.keyValue().isNull() || !dataset.isActive() || dataset.isEmpty()) return std::nullopt;
  return DetailInputs::Qualification{dataset.fieldByName("ID_ECF_COD_QUALIFICACAO").asInteger(),
                                     dataset.fieldByName("CODIGO").value()};
}

}  // namespace

TF_ApuracaoContabilDetalhe::TF_ApuracaoContabilDetalhe(ui::Component& owner, std::string name,
                                                       db::Connection& connection, TF_ApuracaoContabil& list)
    : TF_DetailGrid5(owner, std::move(name), connection, "TF_ApuracaoContabilDetalhe"), list_(list) {
  setCaption("Apuração Contábil Detalhe");
  pnlCabecalho.setParent(this);
  PageControl1.setParent(this);
  ui::DataSource* row = &list.DS_MainTable;

  bindDisplay(txtApuracao, *row, "ID_APURACAO_CONTABIL");
  bindField(edtDataInicial, *row, "DATA_INICIAL");
  bindField(edtDataFinal, *row, "DATA_FINAL");
  // The end date is shown but never typed here.
  edtDataFinal.setReadOnly(true);
  edtDataFinal.setEnabled(false);
  bindDisplay(txtDataCriacao, *row, "DATA_CRIACAO");
  bindDisplay(txtUsuario, *row, "USUARIO_CRIACAO");

  setUpGeneralPage();
  setUpQuestionnairePages();
  setUpClosingPage();
  setUpTermPanel();
  setUpPartnersPage();
  setUpLateEntriesPage();
  setUpConsolidationPage();
  setUpTaxBooksPage();
  setUpLocks();

  PageControl1.setActivePage(&pgParametros);
  PageControl2.setActivePage(&pgGerais);
  pagGeraisIdentificacaoAssinantes.setActivePage(&tbsIdentificacaoAssinantes);
  setActiveControl(&edtDataInicial);
}

bool TF_ApuracaoContabilDetalhe::editing() const {
  // False when there is no MainTable; true only in Edit or Insert state.
  return MainTable != nullptr &&
         (MainTable->state() == db::DatasetState::Edit || MainTable->state() == db::DatasetState::Insert);
}

DetailInputs TF_ApuracaoContabilDetalhe::inputs() {
  DetailInputs in;
  in.respAssinante1 = rdbRespAssinante1.checked();
  in.respAssinante2 = rdbRespAssinante2.checked();
  in.contador = chosenEntry(lkpCodQualificacaoCont, qryCodQualifContador);
  in.procurador = chosenEntry(lkpCodQualificacaoProcurador, qryCodQualifProcurador);
  in.respTermo = chosenEntry(dblkpQualificacaoResponsavelTermo, qryCodQualifRespTermo);
  // The version follows the start date as it stands now, typed in this window or not.
  reopenVersions();
  // An empty version list leaves versaoECD unset.
  const db::Dataset& versions = qryVersaoECD.dataset;
  if (!versions.isEmpty()) in.versaoECD = versions.fieldByName("versao").asString();
  return in;
}

void TF_ApuracaoContabilDetalhe::FormShow() {
  TF_DetailGrid5::FormShow();
  showClosingPage();
  PageControl1.setActivePage(&pgParametros);
  PageControl2.setActivePage(&pgGerais);
  pagGeraisIdentificacaoAssinantes.setActivePage(&tbsIdentificacaoAssinantes);
  // With no open, non-empty company list, the caption keeps its earlier text.
  if (list_.Q_Empresa.dataset.isActive() && !list_.Q_Empresa.dataset.isEmpty())
    txtEmpresa.setCaption(list_.Q_Empresa.dataset.fieldByName("RAZAO_SOCIAL").asString());
  AtivaDesativaCampos();
  showGeneralPage();
  showQuestionnairePages();
  showTermPanel();
  showPartnersPage();
  showLateEntriesPage();
  showConsolidationPage();
  showTaxBooksPage();

  // The flag makes rdbRespAssinante1Click ignore these programmatic changes; any stored value
  // other than "S" leaves a button unchecked.
  settingRadios_ = true;
  const bool contador = MainTable != nullptr && MainTable->fieldByName("ECF_CONTADOR_RESP_LEGAL").asString() == "S";
  const bool procurador =
      MainTable != nullptr && MainTable->fieldByName("ECF_PROCURADOR_RESP_LEGAL").asString() == "S";
  rdbRespAssinante1.setChecked(contador);
  rdbRespAssinante2.setChecked(procurador);
  settingRadios_ = false;
}

void TF_ApuracaoContabilDetalhe::rdbRespAssinante1Click(ui::Component& sender) {
  if (settingRadios_) return;
  auto& button = static_cast<ui::RadioButton&>(sender);
  // Unchecking a button leaves the other one as it is.
  if (!button.checked()) return;
  // Tag 1 is the accountant's button, so its partner is rdbRespAssinante2; every other tag clears
  // rdbRespAssinante1.
  ui::RadioButton& other = sender.tag() == 1 ? rdbRespAssinante2 : rdbRespAssinante1;
  if (other.checked()) other.setChecked(false);
}

}  // namespace apuracao::assessment
