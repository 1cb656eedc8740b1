/*
 * Runs the pre-post steps of an assessment save on the dataset row, in a fixed order: clearing CRC
 * fields, writing the legal-representative flags from the detail inputs, checking a closed record,
 * copying the chosen qualification codes, checking the substitution reason, and deriving
 * DATA_FINAL. A failed check goes through refuse, which may focus the monthly-estimate box, shows
 * the message through the feedback callbacks and throws db::Abort, so no later step runs. The
 * checks of a closed record see the qualification codes stored before the detail inputs are copied
 * in. DATA_FINAL is touched only when the record is open and has a start date.
 */
#include "assessment/AssessmentSave.h"

#include <initializer_list>
#include <string_view>

#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"

namespace apuracao::assessment {
namespace {

const char* const kMsgAnualSemEstimativa =
    "Se Forma de Apuração igual \"Anual\" a forma de apuração da estivativa mensal deve ser informada!";
const char* const kMsgTrimestralComEstimativa =
    "Se Forma de Apuração igual \"Trimestral\" a Forma de Apuração da Estivativa Mensal não deve ser informada!";
const char* const kMsgAnualNaoRealForaPeriodo =
    "Se Forma de Apuração igual \"Anual\"\n"
    "Forma de Tributação no Período diferente \"Real\" ou \"Real Estimativa\"\n"
    "Forma de Apuração da Estimativa Mensal deve ser \"Fora do Período\"!";
const char* const kMsgAnualRealEstimativa =
    "Se Forma de Apuração igual \"Anual\"\n"
    "Forma de Tributação no Período igual \"Real\" ou \"Real Estimativa\"\n"
    "Forma de Apuração da Estimativa Mensal deve ser \"Fora do Período\" ou \"Receita Bruta\" ou \"Balanço ou "
    "Balancete\"!";
const char* const kMsgResponsavelLegal = "Um dos assinantes deve ser o Responsável Legal pela Apuração";
const char* const kMsgCrcContador =
    "O assinante da escrituração que estiver qualificado como Contador deverá ter os dados do CRC preenchidos.";
const char* const kMsgQualifTermo =
    "A qualificação do responsável pelo termo de verificação para fins de substituição da ECD não foi informado.";
const char* const kMsgCrcTermo =
    "O responsável pelo termo de verificação para fins de substituição da ECD deverá ter os dados do CRC "
    "preenchidos.";
const char* const kMsgMotivoSubstituicao =
    "O Motivo Substituição da ECD deve ser prenchido para os casos de Finalidade Escrituração Substituta e versão "
    "7.00 do Layout.";
const char* const kMsgDataSituacaoEspecial =
    "Data Situação Especial precisa ser maior que Data Inicial! Por favor, verifique!";

// Null and empty text both count as "not informed".
bool blank(const db::Field& field) { return field.isNull() || field.asString().empty(); }

// Whether `value` is found in `text` as a substring; an empty value never is.
bool occursIn(const std::string& value, std::string_view text) {
  // Used with pipe-delimited lists such as "|R|E|": "R" and "E" match, while an empty value never
  // does, so a blank value counts as outside the list.
  return !value.empty() && text.find(value) != std::string_view::npos;
}

std::int64_t integerOf(const db::Field& field) {
  // A null value and a value that asInt rejects with invalid_argument both read as 0, which equals
  // none of the codes compared below (900, 910, 1).
  if (field.isNull()) return 0;
  try {
    return field.value().asInt();
  } catch (const std::invalid_argument&) {
    return 0;
  }
}

void clearAll(db::Dataset& record, std::initializer_list<std::string_view> columns) {
  for (std::string_view column : columns) record.fieldByName(column).clear();
}

bool anyBlank(const db::Dataset& record, std::initializer_list<std::string_view> columns) {
  for (std::string_view column : columns)
    if (blank(record.fieldByName(column))) return true;
  return false;
}

// Both callbacks are optional, and an empty std::function is skipped. The throw happens in every
// case.
[[noreturn]] void refuse(const SaveFeedback& feedback, const char* text, bool focus = false) {
  if (focus && feedback.focusMonthlyEstimate) feedback.focusMonthlyEstimate();
  if (feedback.error) feedback.error(text);
  throw db::Abort();
}

void checkClosed(db::Dataset& record, const SaveFeedback& feedback) {
  const std::string forma = record.fieldByName("ECF_FORMA_APURACAO").asString();
  const db::Field& estimativa = record.fieldByName("ECF_MES_BAL_RED");
  const std::string tribPer = record.fieldByName("ECF_FORMA_TRIB_PER").asString();
  // Example trace: forma "A", tributation "R" and estimate "B" pass, since "R" is in "|R|E|" and
  // "B" is in "|0|E|B|". With tributation "P" and the same estimate, the next check refuses
  // because the estimate is not "0".
  if (forma == "A" && blank(estimativa)) refuse(feedback, kMsgAnualSemEstimativa, true);
  if (forma == "T" && !blank(estimativa)) refuse(feedback, kMsgTrimestralComEstimativa, true);
  // A blank tributation form is outside the list, so an annual assessment then needs estimate "0".
  if (forma == "A" && !occursIn(tribPer, "|R|E|") && estimativa.asString() != "0")
    refuse(feedback, kMsgAnualNaoRealForaPeriodo, true);
  if (forma == "A" && occursIn(tribPer, "|R|E|") && !occursIn(estimativa.asString(), "|0|E|B|"))
    refuse(feedback, kMsgAnualRealEstimativa, true);
  // Reads the flags written from the detail inputs just before this check ran, so at least one of
  // the two radio buttons must be checked.
  if (record.fieldByName("ECF_CONTADOR_RESP_LEGAL").asString() == "N" &&
      record.fieldByName("ECF_PROCURADOR_RESP_LEGAL").asString() == "N")
    refuse(feedback, kMsgResponsavelLegal);
  // Qualification 900 requires the CRC number, state and date. The same message serves both
  // signatories.
  if (!record.fieldByName("ECF_PROCURADOR_COD_QUALIF").isNull() &&
      integerOf(record.fieldByName("ECF_PROCURADOR_COD_QUALIF")) == 900 &&
      anyBlank(record, {"ECF_PROCURADOR_CRC", "ECF_PROCURADOR_CRC_UF", "ECF_PROCURADOR_CRC_DATA"}))
    refuse(feedback, kMsgCrcContador);
  if (!record.fieldByName("ECF_CONTADOR_COD_QUALIF").isNull() &&
      integerOf(record.fieldByName("ECF_CONTADOR_COD_QUALIF")) == 900 &&
      anyBlank(record, {"ECF_CONTADOR_CRC", "ECF_CONTADOR_CRC_UF", "ECF_CONTADOR_CRC_DATA"}))
    refuse(feedback, kMsgCrcContador);
  // For purpose 1, the term signer's qualification is always required, but its CRC data only when
  // its code is 910.
  if (integerOf(record.fieldByName("ECD_FINALIDADE_ESCRITURACAO")) == 1) {
    const db::Field& termo = record.fieldByName("ECD_RESP_TERMO_COD_QUALIF");
    if (blank(termo)) refuse(feedback, kMsgQualifTermo);
    if (anyBlank(record, {"ECD_RESP_TERMO_CRC", "ECD_RESP_TERMO_CRC_UF", "ECD_RESP_TERMO_CRC_DATA"}) &&
        integerOf(termo) == 910)
      refuse(feedback, kMsgCrcTermo);
  }
}

void takeQualification(db::Dataset& record, const std::optional<DetailInputs::Qualification>& entry,
                       std::string_view column) {
  // A missing entry, or one whose id is 0 or less, leaves the column untouched, so a look-up with
  // nothing chosen keeps the stored code.
  if (entry && entry->id > 0) record.fieldByName(column).setValue(entry->codigo);
}

}  // namespace

DerivedEnd derivedDataFinal(const db::Date& dataInicial, std::int64_t sitEspecial,
                            const std::optional<db::Date>& dataSitEsp) {
  // Example: with the special date D on or after the start, situation 9 ends the period the day
  // before D, and any other positive situation ends it on D. With D missing or before the start,
  // the end stays 31 December and warn is set.
  DerivedEnd end{db::Date(dataInicial.year(), 12, 31), false};
  // A situation of zero or less means no special situation.
  if (sitEspecial <= 0) return end;
  if (dataSitEsp && *dataSitEsp >= dataInicial) {
    end.dataFinal = sitEspecial == 9 ? dataSitEsp->addDays(-1) : *dataSitEsp;
  } else {
    end.warn = true;
  }
  return end;
}

void beforePostAssessment(db::Dataset& record, const DetailInputs& inputs, const SaveFeedback& feedback) {
  // A null or unparsable accountant code reads as 0, so its CRC fields are cleared. The attorney's
  // fields are cleared only when its code is present, because of the null test below.
  const std::int64_t contador = integerOf(record.fieldByName("ECF_CONTADOR_COD_QUALIF"));
  if (contador != 900 && contador != 910)
    clearAll(record, {"ECF_CONTADOR_CRC_UF", "ECF_CONTADOR_CRC_DATA", "ECF_CONTADOR_CRC"});
  const db::Field& procuradorField = record.fieldByName("ECF_PROCURADOR_COD_QUALIF");
  if (!procuradorField.isNull()) {
    const std::int64_t procurador = integerOf(procuradorField);
    if (procurador != 900 && procurador != 910)
      clearAll(record, {"ECF_PROCURADOR_CRC_UF", "ECF_PROCURADOR_CRC_DATA", "ECF_PROCURADOR_CRC"});
  }
  // Written before checkClosed, which reads these flags.
  record.fieldByName("ECF_CONTADOR_RESP_LEGAL").setValue(inputs.respAssinante1 ? "S" : "N");
  record.fieldByName("ECF_PROCURADOR_RESP_LEGAL").setValue(inputs.respAssinante2 ? "S" : "N");

  // A set DATA_FECHAMENTO marks the record as closed, including when it is being closed in this
  // save.
  const bool closed = !record.fieldByName("DATA_FECHAMENTO").isNull();
  if (closed) checkClosed(record, feedback);

  takeQualification(record, inputs.contador, "ECF_CONTADOR_COD_QUALIF");
  takeQualification(record, inputs.procurador, "ECF_PROCURADOR_COD_QUALIF");
  takeQualification(record, inputs.respTermo, "ECD_RESP_TERMO_COD_QUALIF");

  // This check runs on open and closed records alike, and versaoECD is compared as exact text.
  if (blank(record.fieldByName("CODIGO_MOTIVO_SUBSTITUICAO")) &&
      integerOf(record.fieldByName("ECD_FINALIDADE_ESCRITURACAO")) == 1 && inputs.versaoECD == "7.00")
    refuse(feedback, kMsgMotivoSubstituicao);

  // A closed assessment keeps its stored DATA_FINAL.
  if (closed) return;
  const db::Field& inicial = record.fieldByName("DATA_INICIAL");
  // Without a start date there is no period to end; the detail window asks for it.
  if (inicial.isNull()) return;
  const db::Field& sitEsp = record.fieldByName("ECD_DATA_SIT_ESP");
  const DerivedEnd end =
      derivedDataFinal(inicial.asDate(), integerOf(record.fieldByName("ECF_SIT_ESPECIAL")),
                       sitEsp.isNull() ? std::nullopt : std::optional<db::Date>(sitEsp.asDate()));
  // The warning does not abort the save, so DATA_FINAL still receives 31 December of the start
  // year.
  if (end.warn && feedback.error) feedback.error(kMsgDataSituacaoEspecial);
  record.fieldByName("DATA_FINAL").setValue(end.dataFinal);
}

}  // namespace apuracao::assessment
