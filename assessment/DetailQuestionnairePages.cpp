// The detail window's "Questionário" and "Identificação dos Tipos de
// Programa" pages: the yes/no indicators of the ECF's block 0.
#include <charconv>
#include <utility>

#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "platform/db/Dataset.h"

namespace apuracao::assessment {
namespace {

// Item 0 is "Sim", stored as "S", and item 1 is "Não", stored as "N". Handlers that test
// itemIndex() == 0 are therefore testing for "Sim".
void bindYesNo(ui::DBRadioGroup& group, ui::DataSource& row, std::string column) {
  group.setDataSource(&row);
  group.setDataField(std::move(column));
  group.setItems({"Sim", "Não"}, {"S", "N"});
  group.setColumns(2);
}

// The layout version as a number; text that is no number counts as 0.
int versionNumber(const std::string& version) {
  // from_chars skips no whitespace and must use up the whole text. So "9" gives 9 and "10" gives
  // 10, while "9a", " 9" and "" give 0. A leading minus is accepted, so "-3" gives -3.
  int number = 0;
  const auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), number);
  return error == std::errc() && end == version.data() + version.size() ? number : 0;
}

}  // namespace

void TF_ApuracaoContabilDetalhe::setUpQuestionnairePages() {
  // Every indicator is bound to the assessment's own row in the list's data source, not to a
  // dataset of this window.
  ui::DataSource& row = list_.DS_MainTable;
  const std::pair<ui::DBRadioGroup*, const char*> indicators[] = {
      {&cxDBRadioOptREFIS, "ECF_OPT_REFIS"},
      {&cxDBRadioOptPAES, "ECF_OPT_PAES"},
      {&cxDBRadioOptRTT, "ECF_OPT_EXT_RTT"},
      {&cxDBRadioCSLL, "ECF_IND_ALIQ_CSLL"},
      {&cxDBRadioAdmFunClu, "ECF_IND_ADM_FUN_CLU"},
      {&cxDBRadioPartCons, "ECF_IND_PART_CONS"},
      {&cxDBRadioOpExt, "ECF_IND_OP_EXT"},
      {&cxDBRadioPartExt, "ECF_IND_PART_EXT"},
      {&cxDBRadioAtivExt, "ECF_IND_ATIV_EXT"},
      {&cxDBRadioAtivRural, "ECF_IND_ATIV_RURAL"},
      {&cxDBRadioDoaEleit, "ECF_IND_DOA_ELEIT"},
      {&cxDBRadioComExp, "ECF_IND_COM_EXP"},
      {&cxDBRadioCapInf, "ECF_IND_CAP_INF"},
      {&cxDBRadioPoloAM, "ECF_IND_POLO_AM"},
      {&cxDBRadioZonExp, "ECF_IND_ZON_EXP"},
      {&cxDBRadioOPVinc, "ECF_IND_OP_VINC"},
      {&cxDBRadioPJEnquad, "ECF_IND_PJ_ENQUAD"},
      {&cxDBRadioIndFin, "ECF_IND_FIN"},
      {&cxDBRadioRedIsen, "ECF_IND_RED_ISEN"},
      {&cxDBRadioPartColig, "ECF_IND_PART_COLIG"},
      {&cxDBRadioRecExt, "ECF_IND_REC_EXT"},
      {&cxDBRadioVendExp, "ECF_IND_VEND_EXP"},
      {&cxDBRadioPgtoExt, "ECF_IND_PGTO_EXT"},
      {&cxDBRadioEcomTi, "ECF_IND_ECOM_TI"},
      {&cxDBRadioRoyRec, "ECF_IND_ROY_REC"},
      {&cxDBRadioRoyPag, "ECF_IND_ROY_PAG"},
      {&cxDBRadioRendServ, "ECF_IND_REND_SERV"},
      {&cxDBRadioAreaCom, "ECF_IND_AREA_COM"},
      {&cxDBRadioInovTec, "ECF_IND_INOV_TEC"},
      {&cxDBRadioDifFCont, "ECF_DIF_FCONT"},
      {&cxDBRadioPJHab, "ECF_IND_PJ_HAB"},
      {&rdgIndLucExp, "ECF_IND_LUC_EXP"},
      {&rdgECF_IND_DEREX, "ECF_IND_DEREX"},
      {&rdgEntidadeIntegranteGrupoMultinacional, "ECF_IND_PAIS_A_PAIS"},
      {&rdgECF_IND_PR_TRANSF, "ECF_IND_PR_TRANSF"},
      {&RdG_IND_REPES, "IND_REPES"},
      {&RdG_IND_RECAP, "IND_RECAP"},
      {&RdG_IND_PADIS, "IND_PADIS"},
      {&RdG_IND_REIDI, "IND_REIDI"},
      {&RdG_IND_RECINE, "IND_RECINE"},
      {&RdG_IND_RETID, "IND_RETID"},
      {&rdgIND_OLEO_BUNKER, "IND_OLEO_BUNKER"},
      {&rdgIND_REPORTO, "IND_REPORTO"},
      {&rdgIND_RET_II, "IND_RET_II"},
      {&rdgIND_RET_PMCMV, "IND_RET_PMCMV"},
      {&rdgIND_RET_EEI, "IND_RET_EEI"},
      {&rdgIND_EBAS, "IND_EBAS"},
      {&rdgIND_REPETRO_INDUSTRIALIZACAO, "IND_REPETRO_INDUSTRIALIZACAO"},
      {&rdgIND_REPETRO_NACIONAL, "IND_REPETRO_NACIONAL"},
      {&rdgIND_REPETRO_PERMANENTE, "IND_REPETRO_PERMANENTE"},
      {&rdgIND_REPETRO_TEMPORARIO, "IND_REPETRO_TEMPORARIO"},
      {&RdG_IND_OUTROS, "IND_OUTROS"},
  };
  // Each pair binds one radio group to its column with the same Sim/Não items and two columns.
  for (const auto& [group, column] : indicators) bindYesNo(*group, row, column);

  // These four groups share one handler, which looks only at cxDBRadioOptRTT's selection.
  for (ui::DBRadioGroup* group : {&cxDBRadioOptRTT, &cxDBRadioDifFCont, &rdgECF_IND_DEREX, &rdgECF_IND_PR_TRANSF})
    group->onChange = [this](ui::Component&) { cxDBRadioOptRTTPropertiesChange(); };
  cxDBRadioPJHab.onClick = [this](ui::Component&) { cxDBRadioPJHabClick(); };
}

void TF_ApuracaoContabilDetalhe::showQuestionnairePages() {
  // The "other benefits" question depends on the layout version. The program-types tab depends on
  // the stored ECF_IND_PJ_HAB, and is hidden when no active main table is loaded.
  showOtherBenefits(ecfVersion());
  MostraAbaTiposPrograma(MainTable != nullptr && MainTable->isActive() &&
                         MainTable->fieldByName("ECF_IND_PJ_HAB").asString() == "S");
}

void TF_ApuracaoContabilDetalhe::MostraAbaTiposPrograma(bool visible) { tbsInformacoesPrograma.setTabVisible(visible); }

void TF_ApuracaoContabilDetalhe::showOtherBenefits(const std::string& ecfVersion) {
  // The question shows only for a non-empty version whose number is at most 9. For example, "0009"
  // shows it and "10" hides it, while a non-empty text that is no number counts as 0 and also
  // shows it.
  const bool shown = !ecfVersion.empty() && versionNumber(ecfVersion) <= 9;
  Lbl_Outros.setVisible(shown);
  RdG_IND_OUTROS.setVisible(shown);
}

// Uses the radio's current item rather than the field's value, so the tab follows the click at
// once. Item 0 ("Sim") shows the tab and "Não" hides it.
void TF_ApuracaoContabilDetalhe::cxDBRadioPJHabClick() { MostraAbaTiposPrograma(cxDBRadioPJHab.itemIndex() == 0); }

void TF_ApuracaoContabilDetalhe::cxDBRadioOptRTTPropertiesChange() {
  // Acts only while the assessment is being edited and RTT is on "Sim". ECF_DIF_FCONT is then
  // cleared, and the null test skips the clear when it is already empty.
  if (!editing() || cxDBRadioOptRTT.itemIndex() != 0) return;
  db::Field& difference = MainTable->fieldByName("ECF_DIF_FCONT");
  if (!difference.isNull()) difference.clear();
}

}  // namespace apuracao::assessment
