// Closing and reopening an assessment in calendar order ("Fechar" /
// "Reabrir" on the closing page), without the window: the detail window and
// the command line run the same steps and get the same messages.
//
// A company's assessments are closed from the earliest open one onwards and
// reopened from the latest closed one backwards. The neighbours are judged by
// DATA_FECHAMENTO alone; the assessment itself by its stored row (both stamps,
// ApuracaoFechada). Company and dates are taken from the record as edited.
//
//   stored open,   editing --no earlier open, indicators fine--> stamps set,   saved, edit again
//   stored closed, editing --no later closed-->                  stamps cleared, saved, edit again
//   not editing                                                  nothing changes
//
// A refused save (one of the record's own checks, db::Abort) rolls back and
// leaves the record in edit with the stamps as set; any other failure of the
// save is passed on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "assessment/SpedGenerationRules.h"
#include "platform/db/Date.h"

namespace apuracao::db {
class Connection;
class Dataset;
}  // namespace apuracao::db

namespace apuracao::assessment {

inline constexpr std::string_view kMsgPosteriorFechado =
    "Operação não permitida! Existem períodos de apuração posterior ao atual já fechados.";
inline constexpr std::string_view kMsgAnteriorAberto =
    "Operação não permitida! Existem períodos de apuração anterior ao atual em aberto.";
// The two lines of the box refusing to close when no program indicator is "Sim".
extern const std::string_view kMsgIndicadoresPrograma;

// Another assessment of the record's company ends before its start and has no DATA_FECHAMENTO.
bool ExisteApuracaoAnterior(db::Connection& connection, const db::Dataset& record);
// Another assessment of the record's company starts after its end and has a DATA_FECHAMENTO.
bool ExisteApuracaoPosterior(db::Connection& connection, const db::Dataset& record);

// ECF_IND_PJ_HAB is "S" and each of the seventeen program indicators is "N"
// (a null indicator is not "N").
bool faltaIndicadorPrograma(const db::Dataset& record);

enum class ClosingOutcome {
  Unchanged,     // not editing: nothing to save
  Closed,
  Reopened,
  OrderRefused,  // an ordering error (refusal: an error, the application's caption)
  Abandoned,     // the indicator box (refusal: an error captioned "Apuração Contábil")
  SaveRefused,   // the record's own check refused the save and showed why
};

struct ClosingResult {
  ClosingOutcome outcome = ClosingOutcome::Unchanged;
  std::optional<Refusal> refusal;
  // The window refreshes its locks unless an error or an abandon ended the operation.
  [[nodiscard]] bool refreshLocks() const {
    return outcome != ClosingOutcome::OrderRefused && outcome != ClosingOutcome::Abandoned;
  }
};

// B_ImprimirApuracaoClick on the assessment record (the list's dataset, its
// current row). `save` is the detail window's Grava (post, apply, commit; on
// failure back in edit and rethrow); the record is put back in edit after it.
ClosingResult closeOrReopen(db::Connection& connection, db::Dataset& record, const std::function<void()>& save);

// The end date that leaving the start date (or the special-situation date)
// shows: 31 December of the start year; with a special situation and its date
// after the start, that date, one day earlier for situation 9. Unlike the
// save's rule a situation date equal to the start keeps 31 December.
db::Date dataFinalDoInicio(const db::Date& dataInicial, std::int64_t sitEspecial,
                           const std::optional<db::Date>& dataSitEsp);

}  // namespace apuracao::assessment
