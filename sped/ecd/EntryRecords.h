// I200 per entry of the period (and per late entry of the assessment), each
// followed by its items (I250), for book types "G", "R" and "A".
//
// One query streams the items of every qualifying entry in entry order; the
// items of one entry are gathered (an entry is small) because I200 carries the
// sum of its debits before its items are written.
#pragma once

#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

void writeI200(const EcdContext& context);

// SQL condition: the account `column` is one of the company's accounts that
// pass the level rule (parameter :empresa).
std::string levelRuleAccounts(std::string_view column);

}  // namespace apuracao::sped::ecd
