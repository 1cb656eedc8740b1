// The detail window's "Questionário" and "Identificação dos Tipos de
// Programa" pages: the yes/no indicators of the ECF's block 0.
#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"

namespace apuracao::assessment {

void TF_ApuracaoContabilDetalhe::setUpQuestionnairePages() {
  cxDBRadioCSLL.setDataSource(&list_.DS_MainTable);
  cxDBRadioCSLL.setDataField("ECF_IND_ALIQ_CSLL");
  cxDBRadioCSLL.setItems({"Sim", "Não"}, {"S", "N"});
  cxDBRadioCSLL.setColumns(2);
}

void TF_ApuracaoContabilDetalhe::showQuestionnairePages() {}

void TF_ApuracaoContabilDetalhe::MostraAbaTiposPrograma(bool /*visible*/) {}
void TF_ApuracaoContabilDetalhe::showOtherBenefits(const std::string& /*ecfVersion*/) {}

}  // namespace apuracao::assessment
