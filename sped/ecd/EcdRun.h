// The ECD run: the checks before anything is written, the working file, the
// blocks of the layout, the substitution of the line counts, and the finished
// file under the target name.
//
// States (steps of the run):
//   checking   head company, period cut-off, branch list (value list 3),
//              consolidated branches (value list 4), field checks, fiscal-year
//              configuration, book natures      → Stopped (nothing written)
//   writing    the layout's blocks into the working file → Failed (wrapped
//              error; the working file stays as far as it got, the target is untouched)
//   replacing  SubstituiTotalizadores: the working file becomes the target
//              → Completed ("Processamento Concluído!"), or Completed with the
//              numbers to put in by hand when the pass failed (the working
//              file is then the file to store)
//
// What differs between layouts (cut-off, record writers, blocks) is the
// EcdLayout's; everything else is shared.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/db/Date.h"
#include "sped/ecd/EcdContext.h"
#include "sped/ecd/EcdParameters.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecd {

// The physical lines the substitution pass looks at (0: not written).
struct EcdPlaceholderLines {
  std::int64_t i030 = 0;
  std::int64_t j900 = 0;
  std::int64_t i990 = 0;
  std::int64_t lines9900 = 0;  // the count of 9900 lines, for a substitution by hand
};

class EcdLayout {
 public:
  virtual ~EcdLayout() = default;
  // The periods before this date are refused; none: every period is accepted.
  [[nodiscard]] virtual std::optional<db::Date> firstAcceptedDate() const = 0;
  // Writes every block, block 9 included.
  virtual EcdPlaceholderLines writeBlocks(const EcdContext& context) = 0;
};

inline constexpr std::string_view kWrappedErrorCaption =
    "Ocorreu um erro tentar gerar o arquivo ECD. Segue abaixo o erro retornado.";
inline constexpr std::string_view kCompletedMessage = "Processamento Concluído!";

EcdResult runEcd(db::Connection& connection, const EcdParameters& parameters, EcdLayout& layout);

}  // namespace apuracao::sped::ecd
