// The late entries of the assessment ("Lançamentos Extemporâneos"): entries
// dated before its period that its ECD reports as made out of time, each with
// a reason. Each insertion and removal is stored at once in a transaction of
// its own; a failure stores nothing and says why.
#include <exception>
#include <string>

#include "assessment/SpedGenerationRules.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "data/SessionQueries.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"

namespace apuracao::assessment {
namespace {

// The search range must lie before the assessment's start. Each refusal text is translated before
// it is shown.
constexpr const char* kInicioDepoisApuracao =
    "Atenção! A Data Inicial deve ser menor que a Data Inicial da Apuração. Por favor, verifique!";
constexpr const char* kFimAntesInicio =
    "Atenção! A Data Final não pode ser menor que a Data Inicial. Por favor, verifique!";
constexpr const char* kFimDepoisApuracao =
    "Atenção! A Data Final deve ser menor que a Data Inicial da Apuração. Por favor, verifique!";
constexpr const char* kSemDatas =
    "Atenção! É necessário preencher a Data Início e Data Fim da pesquisa. Por favor, verifique!";
constexpr const char* kConfirmaExclusao = "Atenção! Tem certeza que deseja excluir o registro selecionado?";
// Heads the insertion failure dialog; the database's own message follows on a new line.
constexpr const char* kInsercaoFalhou = "Não foi possível incluir o lançamento extemporâneo.";

}  // namespace

// Sets up the queries, read-only grids and handlers once. The entry list drives the item list:
// every open, scroll, delete or post of the entries reopens the items of the current entry.
void TF_ApuracaoContabilDetalhe::setUpLateEntriesPage() {
  grbLancaExtemporaneo.setCaption("Lançamentos Contabeis");
  grbItemLancaExtemporaneo.setCaption("Itens do Lançamento");

  db::Dataset& entries = qryLancaExtemporaneo.dataset;
  // The accounting entry is joined as required and the history as optional, so entries without a
  // history still appear, with blank columns. MOTIVO is cut to its first 500 characters for the
  // grid, and the ID is the last sort key, which keeps ties in a fixed order.
  entries.sql.assign(
      {"SELECT LE.ID_LANCAMENTO_EXTEMPORANEO, L.DATA, L.ORIGEM, L.SEQUENCIAL_DIA SEQUENCIA,",
       "       H.CODIGO_HISTORICO HISTORICO, H.DESCRICAO, L.DOCUMENTO, L.COMPLEMENTO, L.VALOR,",
       "       SUBSTR(LE.MOTIVO, 1, 500) MOTIVO, LE.ID_LANCAMENTO_CONTABIL",
       "FROM LANCAMENTO_EXTEMPORANEO LE",
       "JOIN LANCAMENTO_CONTABIL L ON L.ID_LANCAMENTO_CONTABIL = LE.ID_LANCAMENTO_CONTABIL",
       "LEFT JOIN HISTORICO H ON H.ID_HISTORICO = L.ID_HISTORICO",
       "WHERE LE.ID_APURACAO_CONTABIL = :id_apuracao", "ORDER BY L.DATA, L.SEQUENCIAL_DIA, LE.ID_LANCAMENTO_EXTEMPORANEO"});
  // Only deletion has SQL here, and it removes by the key field. Insertion goes through
  // InsereLancamentoExtemporaneo instead.
  entries.deleteSql.assign(
      {"DELETE FROM LANCAMENTO_EXTEMPORANEO WHERE ID_LANCAMENTO_EXTEMPORANEO = :OLD_ID_LANCAMENTO_EXTEMPORANEO"});
  entries.keyFields = {"ID_LANCAMENTO_EXTEMPORANEO"};
  // beforeOpen binds the assessment id. afterOpen formats the value and loads the items of the
  // first entry.
  entries.beforeOpen = [this](db::Dataset&) { qryLancaExtemporaneoBeforeOpen(); };
  entries.afterOpen = [this](db::Dataset& d) {
    d.fieldByName("VALOR").displayFormat = "###,###,##0.00";
    qryLancaExtemporaneoAfterScroll();
  };
  entries.afterScroll = [this](db::Dataset&) { qryLancaExtemporaneoAfterScroll(); };
  entries.afterDelete = [this](db::Dataset&) { qryLancaExtemporaneoAfterDelete(); };
  entries.afterPost = [this](db::Dataset&) { qryLancaExtemporaneoAfterPost(); };

  db::Dataset& items = qryItemLancaExtemporaneo.dataset;
  items.sql.assign({"SELECT I.TIPO, I.ID_FILIAL FILIAL, I.CODIGO_OBJETO_CUSTO, C.CONTA, C.DESCRICAO DESCRICAO_CONTA,",
                    "       I.ORIGEM_ANALITICA, I.CODIGO_ANALITICO, I.VALOR",
                    "FROM ITEM_LANCAMENTO_CONTABIL I",
                    "JOIN CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = I.CODIGO_CONTA_CONTABIL",
                    "WHERE I.ID_LANCAMENTO_CONTABIL = :id_lancamento", "ORDER BY I.ID_ITEM_LANCAMENTO"});
  items.afterOpen = [](db::Dataset& d) { d.fieldByName("VALOR").displayFormat = "###,###,##0.00"; };

  // Both grids are read-only, so late entries change only through the insert and delete buttons.
  CXG_LancaExtemporaneo.setDataSource(&dsLancaExtemporaneo);
  CXG_LancaExtemporaneo.setReadOnly(true);
  const std::pair<const char*, const char*> entryColumns[] = {
      {"DATA", "Data"},           {"ORIGEM", "O"},          {"SEQUENCIA", "Sequencia"},
      {"HISTORICO", "Histórico"}, {"DESCRICAO", "Descrição"}, {"DOCUMENTO", "Documento"},
      {"COMPLEMENTO", "Complemento"}, {"VALOR", "Valor"},   {"MOTIVO", "Motivo"}};
  // Columns are added in array order. Each fieldName must match a query alias, e.g. SEQUENCIA for
  // L.SEQUENCIAL_DIA or FILIAL for I.ID_FILIAL.
  for (const auto& [column, caption] : entryColumns)
    CXG_LancaExtemporaneo.addColumn(ui::GridColumn{.fieldName = column, .caption = caption, .displayFormat = {}});
  CXG_ItemLancaExtemporaneo.setDataSource(&dsItemLancaExtemporaneo);
  CXG_ItemLancaExtemporaneo.setReadOnly(true);
  const std::pair<const char*, const char*> itemColumns[] = {
      {"TIPO", "Tipo"},   {"FILIAL", "Filial"},          {"CODIGO_OBJETO_CUSTO", "Objeto de Custo"},
      {"CONTA", "Conta"}, {"DESCRICAO_CONTA", "Descrição"}, {"ORIGEM_ANALITICA", "O. Analítica"},
      {"CODIGO_ANALITICO", "Código Analítico"}, {"VALOR", "Valor"}};
  for (const auto& [column, caption] : itemColumns)
    CXG_ItemLancaExtemporaneo.addColumn(ui::GridColumn{.fieldName = column, .caption = caption, .displayFormat = {}});

  edtDataIniExtemporaneo.onExit = [this](ui::Component&) { edtDataIniExtemporaneoExit(); };
  edtDataFimExtemporaneo.onExit = [this](ui::Component&) { edtDataFimExtemporaneoExit(); };
  B_InserirLancaExtemporaneo.onClick = [this](ui::Component&) { B_InserirLancaExtemporaneoClick(); };
  B_ExcluirLancaExtemporaneo.onClick = [this](ui::Component&) { B_ExcluirLancaExtemporaneoClick(); };
}

// Reopening runs beforeOpen again, so the list follows the current assessment.
void TF_ApuracaoContabilDetalhe::showLateEntriesPage() { qryLancaExtemporaneo.dataset.reopen(); }

void TF_ApuracaoContabilDetalhe::qryLancaExtemporaneoBeforeOpen() {
  // Without a main table, 0 is bound instead of calling assessmentId().
  qryLancaExtemporaneo.dataset.setParam("id_apuracao", MainTable != nullptr ? assessmentId() : std::int64_t{0});
}

// Binds 0 when the entry list is empty, and otherwise the current entry's accounting id, so the
// item grid shows the lines of the selected entry.
void TF_ApuracaoContabilDetalhe::qryLancaExtemporaneoAfterScroll() {
  const db::Dataset& entries = qryLancaExtemporaneo.dataset;
  db::Dataset& items = qryItemLancaExtemporaneo.dataset;
  items.close();
  items.setParam("id_lancamento", entries.isEmpty() ? db::Value(std::int64_t{0})
                                                    : entries.fieldByName("ID_LANCAMENTO_CONTABIL").value());
  items.open();
}

// A delete or post moves the current row, so the items are reloaded the same way as on a scroll.
void TF_ApuracaoContabilDetalhe::qryLancaExtemporaneoAfterDelete() { qryLancaExtemporaneoAfterScroll(); }

void TF_ApuracaoContabilDetalhe::qryLancaExtemporaneoAfterPost() { qryLancaExtemporaneoAfterScroll(); }

// Checks nothing when the date is empty, there is no main table, or the assessment has no start.
// The start must be strictly earlier than the assessment start: with an assessment from
// 01/01/2020, 01/01/2020 is refused. The refused date stays as typed and focus returns to it.
void TF_ApuracaoContabilDetalhe::edtDataIniExtemporaneoExit() {
  const std::optional<db::Date>& start = edtDataIniExtemporaneo.date();
  if (!start || MainTable == nullptr) return;
  const db::Field& assessmentStart = MainTable->fieldByName("DATA_INICIAL");
  if (assessmentStart.isNull() || *start < assessmentStart.asDate()) return;
  application().messageBox(i18n::translatedText(*this, kInicioDepoisApuracao), {}, ui::MessageIcon::Error,
                           ui::MessageButtons::Ok);
  if (edtDataIniExtemporaneo.canFocus()) edtDataIniExtemporaneo.setFocus();
}

// The end is compared with the search start first and then with the assessment start, and only the
// first failure is shown. An end equal to the search start passes; one equal to the assessment
// start is refused.
void TF_ApuracaoContabilDetalhe::edtDataFimExtemporaneoExit() {
  const std::optional<db::Date>& end = edtDataFimExtemporaneo.date();
  if (!end || MainTable == nullptr) return;
  const std::optional<db::Date>& start = edtDataIniExtemporaneo.date();
  const db::Field& assessmentStart = MainTable->fieldByName("DATA_INICIAL");
  const char* refusal = nullptr;
  if (start && *end < *start) refusal = kFimAntesInicio;
  else if (!assessmentStart.isNull() && !(*end < assessmentStart.asDate())) refusal = kFimDepoisApuracao;
  if (refusal == nullptr) return;
  application().messageBox(i18n::translatedText(*this, refusal), {}, ui::MessageIcon::Error, ui::MessageButtons::Ok);
  if (edtDataFimExtemporaneo.canFocus()) edtDataFimExtemporaneo.setFocus();
}

// Steps: stop if the database reports the assessment closed; require both dates; let the global
// search pick one accounting entry of the company in the range that is not already a late entry;
// ask for the reason in a modal form; insert it. Cancelling any step leaves nothing changed.
void TF_ApuracaoContabilDetalhe::B_InserirLancaExtemporaneoClick() {
  if (MainTable == nullptr || ApuracaoFechada(connection(), assessmentId())) return;
  const std::optional<db::Date>& start = edtDataIniExtemporaneo.date();
  const std::optional<db::Date>& end = edtDataFimExtemporaneo.date();
  if (!start || !end) {
    application().messageBox(i18n::translatedText(*this, kSemDatas), {}, ui::MessageIcon::Warning,
                             ui::MessageButtons::Ok);
    return;
  }
  auto* search = ui::moduleObject<framework::TF_PesquisaGlobal5>(application());
  if (search == nullptr) return;
  // Only values of the program's own (a key and two dates) become statement text.
  const std::string sql =
      "SELECT L.ID_LANCAMENTO_CONTABIL AS \"ID\", L.DATA AS \"Data\", L.DOCUMENTO AS \"Documento\","
      " L.COMPLEMENTO AS \"Complemento\", L.VALOR AS \"Valor\""
      " FROM LANCAMENTO_CONTABIL L"
      " WHERE L.CODIGO_EMPRESA = " + std::to_string(MainTable->fieldByName("CODIGO_EMPRESA").asInteger()) +
      " AND L.DATA BETWEEN '" + start->iso() + "' AND '" + end->iso() + "'"
      " AND NOT EXISTS (SELECT 1 FROM LANCAMENTO_EXTEMPORANEO LE"
      " WHERE LE.ID_LANCAMENTO_CONTABIL = L.ID_LANCAMENTO_CONTABIL)";
  const db::Value chosen = search->Open(sql, 1, 1, 1, framework::pgWordSearch);
  // A null value means the search closed without a choice.
  if (chosen.isNull()) return;
  // The reason is the text of the modal form's memo. Any result other than Ok drops the insertion.
  if (F_MotivoLancamentoExtemporaneo.showModal() != ui::ModalResult::Ok) return;
  InsereLancamentoExtemporaneo(F_MotivoLancamentoExtemporaneo.Memo1.text(), chosen.asInt());
}

// Takes the next sequence value, inserts and commits in one transaction. Only DbError is caught,
// and its text is kept; the list is reopened either way, so it shows what is stored. Any other
// exception propagates without the reopen.
bool TF_ApuracaoContabilDetalhe::InsereLancamentoExtemporaneo(const std::string& motivo, std::int64_t idLancamento) {
  std::string failure;
  try {
    db::Transaction transaction(connection());
    db::Query insert(connection(),
                     "INSERT INTO LANCAMENTO_EXTEMPORANEO (ID_LANCAMENTO_EXTEMPORANEO, ID_APURACAO_CONTABIL,"
                     " ID_LANCAMENTO_CONTABIL, MOTIVO) VALUES (:id, :apuracao, :lancamento, :motivo)");
    insert.setParam("id", data::ProximoSequencial(connection(), "KORVA_FIS.SQ_LANCAMENTO_EXTEMPORANEO"));
    insert.setParam("apuracao", assessmentId());
    insert.setParam("lancamento", idLancamento);
    insert.setParam("motivo", motivo);
    insert.execute();
    transaction.commit();
  } catch (const db::DbError& e) {
    failure = e.what();
  }
  qryLancaExtemporaneo.dataset.reopen();
  if (failure.empty()) return true;
  // Told after the rollback, in the words the error dialog would use.
  const std::string shown = connection().call("KORVA.PKG_ERRO.MENSAGEM_ERRO", {failure}).asText();
  application().messageBox(i18n::translatedText(*this, kInsercaoFalhou) + "\n" + shown, {}, ui::MessageIcon::Error,
                           ui::MessageButtons::Ok);
  // False is returned only on a database failure; the click handler ignores the result.
  return false;
}

// Uses the same closed check as insertion. It needs an open, non-empty list and a Yes answer, and
// then applies the cached delete inside a transaction.
void TF_ApuracaoContabilDetalhe::B_ExcluirLancaExtemporaneoClick() {
  if (MainTable == nullptr || ApuracaoFechada(connection(), assessmentId())) return;
  db::Dataset& entries = qryLancaExtemporaneo.dataset;
  if (!entries.isActive() || entries.isEmpty()) return;
  if (application().messageBox(i18n::translatedText(*this, kConfirmaExclusao), {}, ui::MessageIcon::Confirmation,
                               ui::MessageButtons::YesNo) != ui::ModalResult::Yes)
    return;
  try {
    db::Transaction transaction(connection());
    entries.remove();
    entries.applyUpdates();
    transaction.commit();
    // Committed in the cache only after the database commit, so if anything before it fails,
    // cancelUpdates can still restore the row before the exception is rethrown to the caller.
    entries.commitUpdates();
  } catch (...) {
    entries.cancelUpdates();  // the row shows again, as it is still stored
    throw;
  }
}

}  // namespace apuracao::assessment
