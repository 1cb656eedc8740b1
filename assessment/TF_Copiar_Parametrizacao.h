// The windows that copy one period's parametrization of a book (LALUR part A
// with its children, LACS likewise, or L210) into a period of another open
// assessment or another period of the same one: TF_Copiar_Parametrizacao_M300,
// _M350 and _L210, one class told apart by a `CopiedBook`.
//
// The copy runs the book's database procedure and then the caller's refresh
// of the destination (its computed lines) in one transaction: a failure
// leaves the destination as it was and reaches the error dialog.
//
// Life: the page fills `origem` and the two callbacks, then shows it modally.
//   show --PreencheOrigem--> origin shown, its period preselected
//   destination typed or searched --ValidaApuracaoDestino--> its dates and periods
//   "Copiar" --checks, question--> procedure + refresh, committed --> "Cópia efetuada com sucesso!"
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/TF_Single_Form5.h"
#include "platform/db/Date.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "platform/ui/UiHost.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::assessment {

// What differs between the three copy windows.
struct CopiedBook {
  std::string_view className;
  std::string_view caption;
  std::string_view procedure;  // in PKG_APURACAO_CONTABIL
  std::string_view table;      // whose destination values make the window ask first
  // CMB_Periodo: M300 leaves it enabled, M350 enables it for a quarterly origin, L210 never.
  enum class OriginPeriod { Enabled, QuarterlyOnly, Disabled } originPeriod;
  // L210 does not offer the origin's own quarter when copying within one assessment.
  bool dropsOriginQuarter;
};

inline constexpr CopiedBook kCopiaM300{"TF_Copiar_Parametrizacao_M300",
                                       "Copiar parametrização do M300 e Registros Filhos", "copiaperiodolalur",
                                       "APURACAO_LALUR", CopiedBook::OriginPeriod::Enabled, false};
inline constexpr CopiedBook kCopiaM350{"TF_Copiar_Parametrizacao_M350",
                                       "Copiar parametrização do M350 e Registros Filhos", "copiaperiodolacs",
                                       "APURACAO_LACS", CopiedBook::OriginPeriod::QuarterlyOnly, false};
inline constexpr CopiedBook kCopiaL210{"TF_Copiar_Parametrizacao_L210", "Copiar parametrização do L210",
                                       "Copia_Periodos_L210", "APURACAO_L210", CopiedBook::OriginPeriod::Disabled,
                                       true};

// The destination chosen, as the copy's refresh needs it: the assessment and the period copied into.
struct CopyDestination {
  std::int64_t idApuracaoContabil = 0;
  std::int64_t codigoEmpresa = 0;
  db::Date dataInicial;
  db::Date dataFinal;
  db::Date periodoInicial;
  db::Date periodoFinal;
};

class TF_Copiar_Parametrizacao : public framework::TF_Single_Form5 {
 public:
  TF_Copiar_Parametrizacao(ui::Component& owner, std::string name, db::Connection& connection,
                           const CopiedBook& book);

  // The assessment shown on the page and its period there; set before showing.
  struct Origem {
    std::int64_t idApuracaoContabil = 0;
    db::Date dataInicial;
    db::Date dataFinal;
    bool anual = true;
    int trimestre = 0;  // the page's quarter (0 to 3)
  } origem;
  // Runs inside the copy's transaction, after the procedure: the destination's computed lines.
  std::function<void(db::Connection&, const CopyDestination&)> atualizaDestino;
  // Puts the assessment record back into edit, after a copy and after a failed one.
  std::function<void()> editaApuracao;

  ui::ToolButton& B_Copiar{addToolButton("B_Copiar", "Copiar", "Copiar Parametrização")};
  ui::GroupBox& GBX_Origem{add<ui::GroupBox>("GBX_Origem")};
  ui::Label& lblApuracao{GBX_Origem.add<ui::Label>("lblApuracao", "Apuração")};
  ui::Edit& EDT_Apuracao{GBX_Origem.add<ui::Edit>("EDT_Apuracao")};
  ui::Label& LBLDataApuracao{GBX_Origem.add<ui::Label>("LBLDataApuracao")};
  ui::Label& lblPeriodo{GBX_Origem.add<ui::Label>("lblPeriodo", "Período")};
  ui::ComboBox& CMB_Periodo{GBX_Origem.add<ui::ComboBox>("CMB_Periodo")};
  ui::GroupBox& GBX_Destino{add<ui::GroupBox>("GBX_Destino")};
  ui::Label& lblApuracaoDestino{GBX_Destino.add<ui::Label>("lblApuracaoDestino", "Apuração")};
  ui::Edit& EDT_ApuracaoDestino{GBX_Destino.add<ui::Edit>("EDT_ApuracaoDestino")};
  ui::SpeedButton& B_ApuracaoDestino{GBX_Destino.add<ui::SpeedButton>("B_ApuracaoDestino", "...")};
  ui::Label& LBLDescApuracaoDestino{GBX_Destino.add<ui::Label>("LBLDescApuracaoDestino")};
  ui::Label& lblPeriodoDestino{GBX_Destino.add<ui::Label>("lblPeriodoDestino", "Período")};
  ui::ComboBox& CMB_PeriodoDestino{GBX_Destino.add<ui::ComboBox>("CMB_PeriodoDestino")};

  void FormShow() override;
  void PreencheOrigem();
  void B_ApuracaoDestinoClick();
  void EDT_ApuracaoDestinoExit();
  // False, after its message, when the destination is unknown or closed.
  bool ValidaApuracaoDestino(const std::string& destino, bool preencheCombo);
  [[nodiscard]] bool DestinoPossuiValores() const;
  void B_CopiarClick();

  [[nodiscard]] std::string translationScope() const override { return "TF_Copiar_Parametrizacao"; }

 private:
  void refuse(const char* message, ui::MessageIcon icon);
  [[nodiscard]] static std::string periodCode(const std::string& text);
  // The dates of the destination period chosen: the assessment's own, or a quarter of its start year.
  [[nodiscard]] std::pair<db::Date, db::Date> periodoDestino() const;
  // "01/01/2025 a 31/12/2025", the joining word in the session's language.
  [[nodiscard]] std::string between(const db::Date& start, const db::Date& end) const;

  db::Connection& connection_;
  const CopiedBook& book_;
  CopyDestination destino_;
  bool destinoAnual_ = true;
  std::optional<std::int64_t> periodosDe_;  // the destination CMB_PeriodoDestino was filled for
};

}  // namespace apuracao::assessment
