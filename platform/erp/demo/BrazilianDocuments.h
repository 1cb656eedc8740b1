// Check digits of the Brazilian company (CNPJ) and person (CPF) registrations,
// so that generated documents pass the revenue service's validation.
#pragma once

#include <string>
#include <string_view>

namespace apuracao::erp {

// The 14 digits of a CNPJ from its first 12 (root of 8 digits + branch order of 4).
std::string cnpjWithCheckDigits(std::string_view twelveDigits);
// The 11 digits of a CPF from its first 9.
std::string cpfWithCheckDigits(std::string_view nineDigits);

}  // namespace apuracao::erp
