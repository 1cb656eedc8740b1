// The detail window's "Gerais" page: the tax parameters with their lists and
// field rules, the signatories, and the header's branch documents.
#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "platform/db/Dataset.h"

namespace apuracao::assessment {
namespace {

void selectQualifications(ui::DatasetComponent& query, const char* condition) {
  query.dataset.sql.assign({"SELECT ID_ECF_COD_QUALIFICACAO, CODIGO, DESCRICAO, CODIGO || ' - ' || DESCRICAO TEXTO",
                            "FROM V_ECF_COD_QUALIFICACAO", std::string("WHERE ") + condition, "ORDER BY CODIGO"});
}

void bindQualification(ui::LookupComboBox& box, ui::DataSource& row, ui::DataSource& list, const char* field) {
  box.setDataSource(&row);
  box.setDataField(field);
  box.setListSource(&list);
  box.setKeyField("ID_ECF_COD_QUALIFICACAO");
  box.setListField("TEXTO");
}

}  // namespace

void TF_ApuracaoContabilDetalhe::setUpGeneralPage() {
  ui::DataSource* row = &list_.DS_MainTable;
  qryFormaApurEstimaMensal.dataset.sql.assign(
      {"SELECT CODIGO, DESCRICAO, CODIGO || ' - ' || DESCRICAO TEXTO", "FROM V_ECF_FORMA_APUR_ESTIMA_MENSAL",
       "ORDER BY CODIGO"});
  cmbFormaApuracaoEstimativaMensal.setDataSource(row);
  cmbFormaApuracaoEstimativaMensal.setDataField("ECF_MES_BAL_RED");
  cmbFormaApuracaoEstimativaMensal.setListSource(&dsFormaApurEstimaMensal);
  cmbFormaApuracaoEstimativaMensal.setKeyField("CODIGO");
  cmbFormaApuracaoEstimativaMensal.setListField("TEXTO");

  selectQualifications(qryCodQualifContador, kSignatoryQualifications);
  selectQualifications(qryCodQualifProcurador, kSignatoryQualifications);
  bindQualification(lkpCodQualificacaoCont, *row, dsCodQualifContador, "ID_ECF_COD_QUALIFICACAO");
  lkpCodQualificacaoCont.setTag(1);
  bindQualification(lkpCodQualificacaoProcurador, *row, dsCodQualifProcurador, "ID_ECF_PROC_COD_QUALIFICACAO");
  lkpCodQualificacaoProcurador.setTag(2);

  rdbRespAssinante1.setTag(1);
  rdbRespAssinante2.setTag(2);
  rdbRespAssinante1.onClick = [this](ui::Component& sender) { rdbRespAssinante1Click(sender); };
  rdbRespAssinante2.onClick = [this](ui::Component& sender) { rdbRespAssinante1Click(sender); };
}

void TF_ApuracaoContabilDetalhe::showGeneralPage() {
  for (ui::DatasetComponent* query : {&qryFormaApurEstimaMensal, &qryCodQualifContador, &qryCodQualifProcurador})
    query->dataset.reopen();
}

void TF_ApuracaoContabilDetalhe::focusMonthlyEstimate() {
  if (cmbFormaApuracaoEstimativaMensal.canFocus()) cmbFormaApuracaoEstimativaMensal.setFocus();
}

void TF_ApuracaoContabilDetalhe::HabilitaCamposSCP() {}
void TF_ApuracaoContabilDetalhe::HabilitaDataSituacaoEspecial() {}
void TF_ApuracaoContabilDetalhe::HabilitaEscrituracaoPresumido() {}
void TF_ApuracaoContabilDetalhe::MostraAbaIRPJCSLL() {}
void TF_ApuracaoContabilDetalhe::gerenciaCriterioReceita() {}
void TF_ApuracaoContabilDetalhe::MontaFiliaisConsolidadas(std::int64_t /*company*/) {}
void TF_ApuracaoContabilDetalhe::reopenIndicatorLists(const std::string& /*ecfVersion*/) {}

}  // namespace apuracao::assessment
