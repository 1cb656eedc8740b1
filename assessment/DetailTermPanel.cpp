// The verification term of a substitute ECD on the "Fechamento" page: its
// signer, reason and the term file kept in the assessment.
#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "platform/db/Dataset.h"

namespace apuracao::assessment {

void TF_ApuracaoContabilDetalhe::setUpTermPanel() {
  qryCodQualifRespTermo.dataset.sql.assign(
      {"SELECT ID_ECF_COD_QUALIFICACAO, CODIGO, DESCRICAO, CODIGO || ' - ' || DESCRICAO TEXTO",
       "FROM V_ECF_COD_QUALIFICACAO", std::string("WHERE ") + kTermSignerQualifications, "ORDER BY CODIGO"});
  dblkpQualificacaoResponsavelTermo.setDataSource(&list_.DS_MainTable);
  dblkpQualificacaoResponsavelTermo.setDataField("ID_ECD_RESP_TERMO_COD_QUALIF");
  dblkpQualificacaoResponsavelTermo.setListSource(&dsCodQualifRespTermo);
  dblkpQualificacaoResponsavelTermo.setKeyField("ID_ECF_COD_QUALIFICACAO");
  dblkpQualificacaoResponsavelTermo.setListField("TEXTO");
  dblkpQualificacaoResponsavelTermo.setTag(1);
}

void TF_ApuracaoContabilDetalhe::showTermPanel() { qryCodQualifRespTermo.dataset.reopen(); }

void TF_ApuracaoContabilDetalhe::rdgRetificadoraECDClick() {}

}  // namespace apuracao::assessment
