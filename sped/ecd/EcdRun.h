// The ECD run, one for every layout: the checks before anything is written,
// the working file, the blocks, the substitution of the line counts, and the
// finished file under the target name.
//
// States (steps of the run):
//   checking   head company, period cut-off, branch list (value list 3),
//              consolidated branches (value list 4), field checks, fiscal-year
//              configuration, the layout's own checks, book natures
//              → Stopped (nothing written)
//   writing    the blocks into the working file → Failed (the error, wrapped
//              in the run's caption when the layout does; the half-written
//              working file removed, the target untouched)
//   replacing  the line counts put in while the working file is copied to a
//              temporary one, which replaces the target
//              → Completed ("Processamento Concluído!"), or Completed without
//              counts: the numbers to put in by hand, the working file kept
//              and the target untouched
//
// What differs between layouts is the EcdLayout's; everything else is here.
#pragma once

#include <string_view>

#include "sped/ecd/EcdLayout.h"
#include "sped/ecd/EcdParameters.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecd {

inline constexpr std::string_view kWrappedErrorCaption =
    "Ocorreu um erro tentar gerar o arquivo ECD. Segue abaixo o erro retornado.";
inline constexpr std::string_view kCompletedMessage = "Processamento Concluído!";

EcdResult runEcd(db::Connection& connection, const EcdParameters& parameters, const EcdLayout& layout);

}  // namespace apuracao::sped::ecd
