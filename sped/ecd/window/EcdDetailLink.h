// What the assessment detail screen hands the ECD window, and what the window
// calls back on it.
//
// The detail screen fills the window from the assessment (EcdAssessmentData),
// shows it modally and releases it when it closes. The window calls back:
// - GravaArquivoECD at the very end of a finished run, with the file the run
//   left (the target; the working file when the line counts could not be
//   filled in), so the screen stores it in the assessment. Not called after a
//   refused or failed run. Empty: no detail screen is open, nothing is stored.
// - mostraMensagem(true, "ECD") when writing starts and (false, "ECD") when
//   the run ends, on every path. Empty: the window shows its own progress form.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/db/Date.h"

namespace apuracao::sped::ecd {

struct EcdDetailCallbacks {
  std::function<void(const std::filesystem::path& generatedFile)> GravaArquivoECD;
  std::function<void(bool ativa, const std::string& tipoArquivo)> mostraMensagem;
};

// The assessment's values the window shows and locks.
struct EcdAssessmentData {
  std::int64_t idApuracaoContabil = 0;   // ID_APURACAO_CONTABIL
  std::int64_t company = 0;              // CODIGO_EMPRESA
  std::optional<db::Date> initialDate;   // DATA_INICIAL
  std::optional<db::Date> finalDate;     // DATA_FINAL
  std::string targetPath;                // the detail screen's ECD path
  int purposeIndex = 0;                  // item of rdgRetificadoraECD (ECD_FINALIDADE_ESCRITURACAO)
  int scpIndicatorIndex = -1;            // ECF_ECD_TIPO; -1 when null
  std::string scpCode;                   // ECF_ECD_COD_SCP
  std::string replacedHash;              // ECD_HASH_ESCRITU_SUBSTITUIDA
};

}  // namespace apuracao::sped::ecd
