#include "assessment/TF_ApuracaoContabilDetalhe.h"

#include "assessment/TF_ApuracaoContabil.h"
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

void reopen(db::Dataset& dataset) {
  if (dataset.isActive()) dataset.close();
  dataset.open();
}

// The entry a qualification look-up stands on, when one is chosen.
std::optional<DetailInputs::Qualification> chosenEntry(const ui::LookupComboBox& box,
                                                       const ui::DatasetComponent& list) {
  const db::Dataset& dataset = list.dataset;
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

  txtApuracao.setDataSource(row);
  txtApuracao.setDataField("ID_APURACAO_CONTABIL");
  txtApuracao.setReadOnly(true);
  edtDataInicial.setDataSource(row);
  edtDataInicial.setDataField("DATA_INICIAL");
  edtDataFinal.setDataSource(row);
  edtDataFinal.setDataField("DATA_FINAL");
  edtDataFinal.setReadOnly(true);
  edtDataFinal.setEnabled(false);
  txtDataCriacao.setDataSource(row);
  txtDataCriacao.setDataField("DATA_CRIACAO");
  txtDataCriacao.setReadOnly(true);
  txtUsuario.setDataSource(row);
  txtUsuario.setDataField("USUARIO_CRIACAO");
  txtUsuario.setReadOnly(true);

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
  selectQualifications(qryCodQualifRespTermo, kTermSignerQualifications);
  bindQualification(lkpCodQualificacaoCont, *row, dsCodQualifContador, "ID_ECF_COD_QUALIFICACAO");
  lkpCodQualificacaoCont.setTag(1);
  bindQualification(lkpCodQualificacaoProcurador, *row, dsCodQualifProcurador, "ID_ECF_PROC_COD_QUALIFICACAO");
  lkpCodQualificacaoProcurador.setTag(2);
  bindQualification(dblkpQualificacaoResponsavelTermo, *row, dsCodQualifRespTermo, "ID_ECD_RESP_TERMO_COD_QUALIF");
  dblkpQualificacaoResponsavelTermo.setTag(1);

  rdbRespAssinante1.setTag(1);
  rdbRespAssinante2.setTag(2);
  rdbRespAssinante1.onClick = [this](ui::Component& sender) { rdbRespAssinante1Click(sender); };
  rdbRespAssinante2.onClick = [this](ui::Component& sender) { rdbRespAssinante1Click(sender); };

  cxDBRadioCSLL.setDataSource(row);
  cxDBRadioCSLL.setDataField("ECF_IND_ALIQ_CSLL");
  cxDBRadioCSLL.setItems({"Sim", "Não"}, {"S", "N"});
  cxDBRadioCSLL.setColumns(2);

  qryVersaoECD.dataset.sql.assign({"SELECT BuscaVersaoECD(:data) versao"});

  PageControl1.setActivePage(&pgParametros);
  PageControl2.setActivePage(&pgGerais);
  pagGeraisIdentificacaoAssinantes.setActivePage(&tbsIdentificacaoAssinantes);
  setActiveControl(&edtDataInicial);
}

void TF_ApuracaoContabilDetalhe::reopenVersions() {
  db::Dataset& versions = qryVersaoECD.dataset;
  if (versions.isActive()) versions.close();
  const db::Field* start = MainTable != nullptr && MainTable->isActive() ? MainTable->findField("DATA_INICIAL")
                                                                          : nullptr;
  versions.setParam("data", start != nullptr ? start->value() : db::Value());
  versions.open();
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
  const db::Dataset& versions = qryVersaoECD.dataset;
  if (!versions.isEmpty()) in.versaoECD = versions.fieldByName("versao").asString();
  return in;
}

void TF_ApuracaoContabilDetalhe::focusMonthlyEstimate() {
  if (cmbFormaApuracaoEstimativaMensal.canFocus()) cmbFormaApuracaoEstimativaMensal.setFocus();
}

void TF_ApuracaoContabilDetalhe::FormShow() {
  TF_DetailGrid5::FormShow();
  for (ui::DatasetComponent* query :
       {&qryFormaApurEstimaMensal, &qryCodQualifContador, &qryCodQualifProcurador, &qryCodQualifRespTermo})
    reopen(query->dataset);
  reopenVersions();
  PageControl1.setActivePage(&pgParametros);
  PageControl2.setActivePage(&pgGerais);
  pagGeraisIdentificacaoAssinantes.setActivePage(&tbsIdentificacaoAssinantes);
  if (list_.Q_Empresa.dataset.isActive() && !list_.Q_Empresa.dataset.isEmpty())
    txtEmpresa.setCaption(list_.Q_Empresa.dataset.fieldByName("RAZAO_SOCIAL").asString());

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
  if (!button.checked()) return;
  ui::RadioButton& other = sender.tag() == 1 ? rdbRespAssinante2 : rdbRespAssinante1;
  if (other.checked()) other.setChecked(false);
}

}  // namespace apuracao::assessment
