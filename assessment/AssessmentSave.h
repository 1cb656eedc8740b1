// What every save of an assessment does before the row is posted
// (`MainTableBeforePost`): clears CRC data that the qualification does not
// call for, writes the legal-representative flags, checks a closed (or
// closing) assessment for consistency, takes the qualification codes chosen
// on the detail window, and derives DATA_FINAL of an open assessment.
//
// A failed check shows its error box and abandons the save (db::Abort): the
// row stays in edit mode with the user's values.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/db/Date.h"
#include "platform/db/Value.h"

namespace apuracao::db {
class Dataset;
}

namespace apuracao::assessment {

inline constexpr const char* kCaption = "Apuração Contábil";

// The qualification lists of V_ECF_COD_QUALIFICACAO: signatories choose among
// every code but those of the verification term; its signer among those only.
inline constexpr const char* kSignatoryQualifications = "CODIGO NOT IN ('910', '920')";
inline constexpr const char* kTermSignerQualifications = "CODIGO IN ('910', '920')";

// The detail window's controls that the save reads.
struct DetailInputs {
  struct Qualification {
    std::int64_t id = 0;
    db::Value codigo;
  };
  bool respAssinante1 = false;  // rdbRespAssinante1 checked
  bool respAssinante2 = false;  // rdbRespAssinante2 checked
  // The entry each qualification look-up stands on; nothing when none is chosen.
  std::optional<Qualification> contador;
  std::optional<Qualification> procurador;
  std::optional<Qualification> respTermo;
  std::string versaoECD;  // `versao` of qryVersaoECD
};

struct SaveFeedback {
  // An error box captioned "Apuração Contábil" with an OK button.
  std::function<void(const std::string& text)> error;
  // Focus cmbFormaApuracaoEstimativaMensal when it can take the focus.
  std::function<void()> focusMonthlyEstimate;
};

// Runs the save steps on the record being posted (edit or insert state).
void beforePostAssessment(db::Dataset& record, const DetailInputs& inputs, const SaveFeedback& feedback);

// The end of an open assessment's period: 31 December of the start year, or
// the special-situation date (one day earlier for situation 9) when a
// special situation is set and its date is not before the start. `warn` is
// set when a special situation has no usable date.
struct DerivedEnd {
  db::Date dataFinal;
  bool warn = false;
};
DerivedEnd derivedDataFinal(const db::Date& dataInicial, std::int64_t sitEspecial,
                            const std::optional<db::Date>& dataSitEsp);

}  // namespace apuracao::assessment
