// The rules on each field of a record, from its layout table: required,
// type, decimals, size, value list, dates, CNPJ and CPF check digits.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "sped/check/CompiledLayout.h"
#include "sped/check/FindingList.h"

namespace apuracao::sped::check {

// `fields[0]` is the record code; fields beyond the layout's are not looked at.
void checkFields(const CompiledRecord& record, std::span<const std::string_view> fields, std::int64_t line,
                 FindingList& findings);

// DDMMYYYY as YYYYMMDD when it is a real date, else -1.
int dateKey(std::string_view text);

}  // namespace apuracao::sped::check
