/*
 * Checks and applies the closing and reopening of an assessment period. closeOrReopen reads
 * whether the assessment is closed and refuses when the order of periods forbids the change.
 * Otherwise it sets or clears the closing date and user on the record being edited and saves
 * through the caller's function. The order checks count other assessments of the same company with
 * one parameterised query; the program-indicator check reads only the record. dataFinalDoInicio
 * derives an end date from a start date, handling on its own the case where the situation date
 * falls on the start day.
 */
#include "assessment/PeriodClosing.h"

#include <array>
#include <string>

#include "assessment/AssessmentSave.h"
#include "data/SessionQueries.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace apuracao::assessment {

// The "\r" breaks the message after the field's name and tab.
const std::string_view kMsgIndicadoresPrograma =
    "O campo \"PJ Habilitada ao Repes, Recap, Padis, Reidi, Recine, Retid, Óleo Bunker, Reporto, RET II, RET "
    "PMCMV/PCVA, RET EEI, EBAS Imune, Repetro-Industrialização, Repetro-Nacional, Repetro-Permanente e "
    "Repetro-Temporário\"\rda aba \"Questionário\" estiver valendo 'Sim', é necessário que ao menos um do campos da "
    "aba \"Identificação dos Tipos de Programa\" também esteja valendo 'Sim'!";

namespace {

constexpr std::array<std::string_view, 17> kProgramIndicators = {
    "IND_REPES",       "IND_RECAP",   "IND_PADIS",     "IND_REIDI",   "IND_RECINE",
    "IND_RETID",       "IND_OUTROS",  "IND_OLEO_BUNKER", "IND_REPORTO", "IND_RET_II",
    "IND_RET_PMCMV",   "IND_RET_EEI", "IND_EBAS",      "IND_REPETRO_INDUSTRIALIZACAO",
    "IND_REPETRO_NACIONAL", "IND_REPETRO_PERMANENTE", "IND_REPETRO_TEMPORARIO",
};

// Whether another assessment of the record's company matches `condition`
// (":data" is the record's DATA_INICIAL or DATA_FINAL, as named by `dateColumn`).
bool otherAssessmentWhere(db::Connection& connection, const db::Dataset& record, std::string_view dateColumn,
                          std::string_view condition) {
  // The record itself is excluded by identifier, so its own dates never count. The condition is
  // appended after AND and must use :data.
  db::Query query(connection, "SELECT COUNT(*) FROM APURACAO_CONTABIL WHERE CODIGO_EMPRESA = :empresa"
                              " AND ID_APURACAO_CONTABIL <> :apuracao AND " + std::string(condition));
  query.setParam("empresa", record.fieldByName("CODIGO_EMPRESA").value());
  query.setParam("apuracao", record.fieldByName("ID_APURACAO_CONTABIL").value());
  query.setParam("data", record.fieldByName(dateColumn).value());
  return query.scalar().asInt() > 0;
}

bool editing(const db::Dataset& record) {
  return record.state() == db::DatasetState::Edit || record.state() == db::DatasetState::Insert;
}

// Saves and edits again; a refused check is an outcome, any other failure goes on.
ClosingOutcome saved(db::Dataset& record, const std::function<void()>& save, ClosingOutcome done) {
  try {
    save();
  } catch (const db::Abort&) {
    // Only db::Abort becomes SaveRefused; any other exception from the save propagates, and the
    // record is not put back in edit.
    return ClosingOutcome::SaveRefused;
  }
  record.edit();
  return done;
}

}  // namespace

bool ExisteApuracaoAnterior(db::Connection& connection, const db::Dataset& record) {
  // An open assessment that ends before this one starts blocks closing this one.
  return otherAssessmentWhere(connection, record, "DATA_INICIAL", "DATA_FINAL < :data AND DATA_FECHAMENTO IS NULL");
}

bool ExisteApuracaoPosterior(db::Connection& connection, const db::Dataset& record) {
  // A closed assessment that starts after this one ends blocks reopening this one.
  return otherAssessmentWhere(connection, record, "DATA_FINAL",
                              "DATA_INICIAL > :data AND DATA_FECHAMENTO IS NOT NULL");
}

bool faltaIndicadorPrograma(const db::Dataset& record) {
  if (record.fieldByName("ECF_IND_PJ_HAB").asString() != "S") return false;
  for (std::string_view column : kProgramIndicators) {
    const db::Field& field = record.fieldByName(column);
    // A null indicator, or any value other than "N", lets the check pass; the refusal needs all 17
    // indicators to read "N".
    if (field.isNull() || field.asString() != "N") return false;
  }
  return true;
}

ClosingResult closeOrReopen(db::Connection& connection, db::Dataset& record, const std::function<void()>& save) {
  const std::int64_t id = record.fieldByName("ID_APURACAO_CONTABIL").asInteger();
  // Whether the assessment is closed is read from the database by identifier, not from the
  // record's fields.
  if (ApuracaoFechada(connection, id)) {
    if (ExisteApuracaoPosterior(connection, record))
      return {ClosingOutcome::OrderRefused, Refusal{std::string(kMsgPosteriorFechado), RefusalKind::Error, {}, false}};
    // Without an edit in progress, the default result is returned and nothing is changed.
    if (!editing(record)) return {};
    record.fieldByName("DATA_FECHAMENTO").clear();
    record.fieldByName("USUARIO_FECHAMENTO").clear();
    // The stamps are cleared before saving; if the save is refused they stay cleared on the
    // record.
    return {saved(record, save, ClosingOutcome::Reopened), std::nullopt};
  }
  // Closing checks run in this order: edit state, then an open earlier period, then the program
  // indicators. The first one that fails is returned before any field is set.
  if (!editing(record)) return {};
  if (ExisteApuracaoAnterior(connection, record))
    return {ClosingOutcome::OrderRefused, Refusal{std::string(kMsgAnteriorAberto), RefusalKind::Error, {}, false}};
  if (faltaIndicadorPrograma(record))
    return {ClosingOutcome::Abandoned,
            Refusal{std::string(kMsgIndicadoresPrograma), RefusalKind::Error, std::string(kModuleCaption), false}};
  // The closing date is the server's date and the user is the session's user, so the client clock
  // plays no part.
  record.fieldByName("DATA_FECHAMENTO").setValue(data::DataHoraServidor(connection).date());
  record.fieldByName("USUARIO_FECHAMENTO").setValue(data::UsuarioAtual(connection));
  return {saved(record, save, ClosingOutcome::Closed), std::nullopt};
}

db::Date dataFinalDoInicio(const db::Date& dataInicial, std::int64_t sitEspecial,
                           const std::optional<db::Date>& dataSitEsp) {
  // The save's rule takes a situation date from the start day on; this one only after it.
  if (dataSitEsp && *dataSitEsp == dataInicial) return db::Date(dataInicial.year(), 12, 31);
  return derivedDataFinal(dataInicial, sitEspecial, dataSitEsp).dataFinal;
}

}  // namespace apuracao::assessment
