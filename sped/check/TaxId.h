// Check digits of the Brazilian tax identifiers: CNPJ (14 digits) and CPF (11).
#pragma once

#include <string_view>

namespace apuracao::sped::check {

// Both expect digits only, of their own length.
bool validCnpj(std::string_view digits);
bool validCpf(std::string_view digits);

}  // namespace apuracao::sped::check
