/*
 * Opens one stored assessment in the list window's record for its company, in edit, so it can be
 * saved without the windows. At each post the constructor's hook rebuilds what the detail window
 * would pass from the record as it stands and runs the same save checks, collecting their error
 * texts instead of showing boxes. The caller changes record(), then calls save(), then reads
 * saveErrors() if the save was refused.
 */
#include "assessment/StoredAssessmentEdit.h"

#include "assessment/ApuracaoContabilRecord.h"
#include "framework/RecordSave.h"
#include "platform/db/Query.h"

namespace apuracao::assessment {
namespace {

// The entry of a qualification look-up: the row's identifier within the window's list.
std::optional<DetailInputs::Qualification> qualification(db::Connection& connection, const db::Field& id,
                                                         std::string_view listCondition) {
  // A row without an entry, or whose entry lies outside the given list, gets no qualification, as
  // the window's look-up would show none.
  if (id.isNull()) return std::nullopt;
  db::Query query(connection, "SELECT ID_ECF_COD_QUALIFICACAO, CODIGO FROM V_ECF_COD_QUALIFICACAO"
                              " WHERE ID_ECF_COD_QUALIFICACAO = :id AND " + std::string(listCondition));
  query.setParam("id", id.value());
  query.open();
  if (query.eof()) return std::nullopt;
  return DetailInputs::Qualification{query.field(0).asInt(), query.field(1)};
}

}  // namespace

DetailInputs detailInputsOf(db::Connection& connection, const db::Dataset& record) {
  DetailInputs in;
  in.respAssinante1 = record.fieldByName("ECF_CONTADOR_RESP_LEGAL").asString() == "S";
  in.respAssinante2 = record.fieldByName("ECF_PROCURADOR_RESP_LEGAL").asString() == "S";
  in.contador = qualification(connection, record.fieldByName("ID_ECF_COD_QUALIFICACAO"), kSignatoryQualifications);
  in.procurador =
      qualification(connection, record.fieldByName("ID_ECF_PROC_COD_QUALIFICACAO"), kSignatoryQualifications);
  in.respTermo =
      qualification(connection, record.fieldByName("ID_ECD_RESP_TERMO_COD_QUALIF"), kTermSignerQualifications);
  const db::Field& start = record.fieldByName("DATA_INICIAL");
  if (!start.isNull()) {
    db::Query version(connection, "SELECT BuscaVersaoECD(:data) versao");
    version.setParam("data", start.value());
    // The ECD layout comes from the database function for the start date; with no start date
    // versaoECD keeps its default.
    in.versaoECD = version.scalar().asText();
  }
  return in;
}

StoredAssessmentEdit::StoredAssessmentEdit(db::Connection& connection) : connection_(connection), record_(connection) {
  configureRecordDataset(record_);
  // The inputs are rebuilt at each post, so changes made to the record after open are what the
  // checks see.
  record_.beforePost = [this](db::Dataset& record) {
    SaveFeedback feedback;
    feedback.error = [this](const std::string& text) { saveErrors_.push_back(text); };
    beforePostAssessment(record, detailInputsOf(connection_, record), feedback);
  };
}

std::unique_ptr<StoredAssessmentEdit> StoredAssessmentEdit::open(db::Connection& connection,
                                                                 std::int64_t assessmentId) {
  db::Query company(connection, "SELECT CODIGO_EMPRESA FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :id");
  company.setParam("id", assessmentId);
  const db::Value code = company.scalar();
  // A NULL here means no row for that identifier or a row with no company; either way there is
  // nothing to open.
  if (code.isNull()) return nullptr;
  auto edit = std::make_unique<StoredAssessmentEdit>(connection);
  // The record lists one company's assessments, so its company is bound before opening and the
  // assessment is then found by locate.
  edit->record_.setParam("empresa", code);
  edit->record_.open();
  if (!edit->record_.locate("ID_APURACAO_CONTABIL", assessmentId)) return nullptr;
  // The record is left in edit, so the caller can change fields and call save directly.
  edit->record_.edit();
  return edit;
}

void StoredAssessmentEdit::save() {
  // Cleared first, so saveErrors holds only the texts of this save.
  saveErrors_.clear();
  framework::saveRecord(connection_, record_);
}

}  // namespace apuracao::assessment
