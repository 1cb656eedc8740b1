// Names of tables, columns and sequences that calling code puts into SQL text.
//
// They are constants of the calling code, never user input; still, only a
// plain identifier gets into a statement, so a mistake cannot change what the
// statement does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace apuracao::data {

// The name without blanks around it and without a schema qualifier
// ("KORVA_FIS.EMPRESA" → "EMPRESA": the ERP's schemas share one namespace here),
// or nothing when it is not a plain identifier (letters, digits, "_", "$", "#",
// not starting with a digit).
std::optional<std::string> plainIdentifier(std::string_view name);

}  // namespace apuracao::data
