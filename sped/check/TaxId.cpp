/*
 * Validates CNPJ and CPF check digits. Each function first rejects input of the wrong length or
 * with any non-digit, then recomputes the two trailing digits with checkDigit and compares them
 * with the ones given. The second digit's sum covers the first check digit too, so both digits
 * must match.
 */
#include "sped/check/TaxId.h"

#include <algorithm>
#include <array>

namespace apuracao::sped::check {
namespace {

bool allDigits(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Modulo-11 digit over `digits` with the given weights: 11 − remainder, 0 for 10 and 11.
char checkDigit(std::string_view digits, const int* weights) {
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * weights[i];
  const int remainder = sum % 11;
  // Remainders 0 and 1 give '0', and any other remainder r gives 11 − r. `weights` must hold at
  // least digits.size() entries.
  return static_cast<char>('0' + (remainder < 2 ? 0 : 11 - remainder));
}

}  // namespace

bool validCnpj(std::string_view digits) {
  if (digits.size() != 14 || !allDigits(digits)) return false;
  // Worked example with 11222333000181. The first 12 digits, weighted 5..2 then 9..2, sum to 102:
  // remainder 3, digit 8. All 13, weighted 6..2 then 9..2, sum to 120: remainder 10, digit 1.
  static constexpr std::array<int, 13> kWeights = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  return checkDigit(digits.substr(0, 12), kWeights.data() + 1) == digits[12] &&
         checkDigit(digits.substr(0, 13), kWeights.data()) == digits[13];
}

bool validCpf(std::string_view digits) {
  if (digits.size() != 11 || !allDigits(digits)) return false;
  // Eleven equal digits pass the arithmetic and are no CPF.
  if (std::ranges::all_of(digits, [&](char c) { return c == digits[0]; })) return false;
  static constexpr std::array<int, 10> kWeights = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
  return checkDigit(digits.substr(0, 9), kWeights.data() + 1) == digits[9] &&
         checkDigit(digits.substr(0, 10), kWeights.data()) == digits[10];
}

}  // namespace apuracao::sped::check
