// The verification term of a substitute ECD on the "Fechamento" page: its
// signer, reason and the term file kept in the assessment.
//
// The file and its name are written at once by a statement of their own,
// outside the pending edit of the record; the record then takes the stored
// name as read, so that the changed-record rule of the next save still finds
// the row. A failure leaves the stored row and the record as they were.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/DetailBindings.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"

namespace apuracao::assessment {
namespace {

constexpr const char* kAttachFailed = "Ocorreu um erro ao anexar o arquivo. Por favor verifique.";
constexpr const char* kRemoveFailed = "Ocorreu um erro ao excluir o arquivo anexado. Por favor verifique.";
constexpr const char* kUnreadable = "Não foi possível ler o arquivo.";
constexpr const char* kNotSaved = "A apuração ainda não foi gravada. Grave-a antes de anexar o termo.";
constexpr const char* kChangedElsewhere = "O registro foi alterado por outro usuário.";

struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

db::Blob readWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Refused(kUnreadable);
  db::Blob content;
  content.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw Refused(kUnreadable);
  return content;
}

}  // namespace

void TF_ApuracaoContabilDetalhe::setUpTermPanel() {
  ui::DataSource* row = &list_.DS_MainTable;
  const std::pair<ui::DBEdit*, const char*> edits[] = {
      {&edtHashSubstituida, "ECD_HASH_ESCRITU_SUBSTITUIDA"},
      {&edtCPFRespTermo, "ECD_RESP_TERMO_CNPJ_CPF"},
      {&edtNomeRespTermo, "ECD_RESP_TERMO_NOME"},
      {&edtCRCRespTermo, "ECD_RESP_TERMO_CRC"},
      {&edtFoneRespTermo, "ECD_RESP_TERMO_FONE"},
      {&edtEmailRespTermo, "ECD_RESP_TERMO_EMAIL"},
  };
  for (const auto& [edit, column] : edits) bindField(*edit, *row, column);
  // Only the two buttons change the file's name.
  bindDisplay(edtNomeArquivo, *row, "ECD_NOME_ARQUIVO_RTF");
  bindField(edtDataCRCRespTermo, *row, "ECD_RESP_TERMO_CRC_DATA");

  btnBuscarTermo.setTag(1);
  btnBuscarTermo.setHint("Anexar o termo de verificação (RTF)");
  btnBuscarTermo.onClick = [this](ui::Component&) { btnBuscarTermoClick(); };
  btnExcluirTermo.setTag(1);
  btnExcluirTermo.setHint("Excluir o termo de verificação anexado");
  btnExcluirTermo.onClick = [this](ui::Component&) { btnExcluirTermoClick(); };
  opnTermo.setFilter("RTF Files|*.rtf");

  bindField(cmbMotivoSubstituicao, *row, "CODIGO_MOTIVO_SUBSTITUICAO");
  cmbMotivoSubstituicao.setItems(
      {"001 Mudanças de saldos das contas", "002 Alteração de assinatura", "003 Alteração de demonstrações contábeis",
       "004 Alteração da forma de escrituração contábil", "005 Alteração do número do livro", "099 Outros"},
      {"001", "002", "003", "004", "005", "099"});

  grpbxResponsavelTermo.setCaption("Responsável pelo Termo");
  bindList(lkpUFRespTermo, *row, "ECD_RESP_TERMO_CRC_UF", dsUF, "UF", "UF");  // the signatories' list of states

  selectQualifications(qryCodQualifRespTermo, kTermSignerQualifications);
  bindList(dblkpQualificacaoResponsavelTermo, *row, "ID_ECD_RESP_TERMO_COD_QUALIF", dsCodQualifRespTermo,
           "ID_ECF_COD_QUALIFICACAO");
  dblkpQualificacaoResponsavelTermo.setTag(1);
  // The signer of the term follows the accountant's rules: the document's and the qualification's.
  dblkpQualificacaoResponsavelTermo.onCloseUp = [this](ui::Component& sender) { lkpCodQualificacaoContCloseUp(sender); };
  edtCPFRespTermo.onEnter = [this](ui::Component&) { documentEnter(edtCPFRespTermo); };
  edtCPFRespTermo.onExit = [this](ui::Component&) { documentExit(edtCPFRespTermo); };
  edtCPFRespTermo.onKeyPress = [](ui::Component&, char32_t& key) { documentKeyPress(key); };
}

void TF_ApuracaoContabilDetalhe::showTermPanel() {
  qryCodQualifRespTermo.dataset.reopen();
  // The fixed list of reasons again (in the language shown), standing on the row's code.
  const std::vector<std::string> reasons = cmbMotivoSubstituicao.items();
  const std::vector<std::string> codes = cmbMotivoSubstituicao.values();
  cmbMotivoSubstituicao.setItems(reasons, codes);
  rdgRetificadoraECDClick();
}

void TF_ApuracaoContabilDetalhe::rdgRetificadoraECDClick() {
  pnlECDRespTermo.setVisible(rdgRetificadoraECD.itemIndex() == 1);
}

void TF_ApuracaoContabilDetalhe::btnBuscarTermoClick() {
  if (!editing()) return;
  if (!opnTermo.execute()) return;
  try {
    const std::filesystem::path file(opnTermo.fileName());
    db::Blob content = readWholeFile(file);  // all of it before anything is written
    storeTermFile(std::move(content), db::Value(file.filename().string()));
  } catch (const db::Abort&) {
    // The record's own check refused the post and said why.
  } catch (const std::exception& e) {
    application().messageBox(i18n::translatedText(*this, kAttachFailed) + i18n::translatedText(*this, e.what()), {},
                             ui::MessageIcon::Error, ui::MessageButtons::Ok);
  }
}

void TF_ApuracaoContabilDetalhe::btnExcluirTermoClick() {
  if (!editing()) return;
  try {
    storeTermFile(db::Value(), db::Value());
  } catch (const db::Abort&) {
  } catch (const std::exception& e) {
    application().messageBox(i18n::translatedText(*this, kRemoveFailed) + i18n::translatedText(*this, e.what()), {},
                             ui::MessageIcon::Error, ui::MessageButtons::Ok);
  }
}

void TF_ApuracaoContabilDetalhe::storeTermFile(db::Value content, const db::Value& fileName) {
  db::Dataset& record = *MainTable;
  // A row not saved yet has nowhere to keep the file.
  if (record.updateStatus() == db::UpdateStatus::Inserted) throw Refused(kNotSaved);
  db::Field& name = record.fieldByName("ECD_NOME_ARQUIVO_RTF");
  db::Query update(TF_DetailGrid5::connection(),
                   "UPDATE APURACAO_CONTABIL SET ECD_ARQUIVO_RTF = :arquivo, ECD_NOME_ARQUIVO_RTF = :nome "
                   "WHERE ID_APURACAO_CONTABIL = :apuracao AND ECD_NOME_ARQUIVO_RTF IS NOT DISTINCT FROM :lido");
  update.setParam("arquivo", std::move(content));
  update.setParam("nome", fileName);
  update.setParam("apuracao", record.fieldByName("ID_APURACAO_CONTABIL").oldValue());
  update.setParam("lido", name.oldValue());

  // The post runs the record's checks; a refusal there undoes the statement as well.
  db::Transaction transaction(TF_DetailGrid5::connection());
  if (update.execute() != 1) throw Refused(kChangedElsewhere);
  record.post();
  record.edit();
  transaction.commit();
  record.acceptStoredValue(name, fileName);
}

}  // namespace apuracao::assessment
