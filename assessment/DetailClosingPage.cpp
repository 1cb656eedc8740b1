// The detail window's "Fechamento" page: closing and reopening, and the
// generation and export of the SPED files of the assessment.
#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "platform/db/Dataset.h"

namespace apuracao::assessment {

void TF_ApuracaoContabilDetalhe::setUpClosingPage() {
  qryVersaoECD.dataset.sql.assign({"SELECT BuscaVersaoECD(:data_inicial) versao"});
  qryVersaoECF.dataset.sql.assign({"SELECT BuscaVersaoECF(:data_inicial, :situacaoEspecial) versao"});
}

void TF_ApuracaoContabilDetalhe::showClosingPage() {}

void TF_ApuracaoContabilDetalhe::reopenVersions() {
  db::Dataset& versions = qryVersaoECD.dataset;
  if (versions.isActive()) versions.close();
  const db::Field* start = MainTable != nullptr && MainTable->isActive() ? MainTable->findField("DATA_INICIAL")
                                                                          : nullptr;
  versions.setParam("data_inicial", start != nullptr ? start->value() : db::Value());
  versions.open();
}

void TF_ApuracaoContabilDetalhe::B_ImprimirApuracaoClick() {}
void TF_ApuracaoContabilDetalhe::btnGerarECDClick() {}
void TF_ApuracaoContabilDetalhe::btnGerarECFClick() {}
void TF_ApuracaoContabilDetalhe::btnExportarECDClick() {}
void TF_ApuracaoContabilDetalhe::btnExportarECFClick() {}
void TF_ApuracaoContabilDetalhe::btnCaminhoECDClick() {}
void TF_ApuracaoContabilDetalhe::btnCaminhoECFClick() {}
void TF_ApuracaoContabilDetalhe::edtCaminhoECDKeyDown(ui::Key& /*key*/, ui::Shift /*shift*/) {}
void TF_ApuracaoContabilDetalhe::edtCaminhoECFKeyDown(ui::Key& /*key*/, ui::Shift /*shift*/) {}
void TF_ApuracaoContabilDetalhe::GravaArquivoECD() {}
void TF_ApuracaoContabilDetalhe::GravaArquivoECF() {}
void TF_ApuracaoContabilDetalhe::mostraMensagem(bool /*ativa*/, const std::string& /*tipoArquivo*/) {}

}  // namespace apuracao::assessment
