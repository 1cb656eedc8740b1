// Check digits of the Brazilian company (CNPJ) and person (CPF) registrations:
// the demo makes documents that pass the revenue service's validation, and the
// file checker tests the documents a file holds. Header only, so that the
// checker needs none of the ERP's libraries.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace apuracao::erp {

namespace documents {

// Modulo-11 check digit over `digits` with weights running up from 2 at the
// right, restarting after 9 (CNPJ) or not at all (CPF, weights below 11).
inline char checkDigit(std::string_view digits, int restartAfter) {
  int sum = 0;
  int weight = 2;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it < '0' || *it > '9') throw std::invalid_argument("document holds a non-digit");
    sum += (*it - '0') * weight;
    weight = weight == restartAfter ? 2 : weight + 1;
  }
  const int remainder = sum % 11;
  return static_cast<char>('0' + (remainder < 2 ? 0 : 11 - remainder));
}

inline std::string withCheckDigits(std::string_view base, std::size_t length, int restartAfter) {
  if (base.size() != length) throw std::invalid_argument("document base has the wrong length");
  std::string document(base);
  document += checkDigit(document, restartAfter);
  document += checkDigit(document, restartAfter);
  return document;
}

inline bool allDigits(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

constexpr int kCnpjRestart = 9;
constexpr int kCpfRestart = 100;

}  // namespace documents

// The 14 digits of a CNPJ from its first 12 (root of 8 digits + branch order of 4).
inline std::string cnpjWithCheckDigits(std::string_view twelveDigits) {
  return documents::withCheckDigits(twelveDigits, 12, documents::kCnpjRestart);
}
// The 11 digits of a CPF from its first 9.
inline std::string cpfWithCheckDigits(std::string_view nineDigits) {
  return documents::withCheckDigits(nineDigits, 9, documents::kCpfRestart);
}

// Whether 14 digits are a CNPJ, 11 digits a CPF, by their check digits.
inline bool validCnpj(std::string_view digits) {
  return digits.size() == 14 && documents::allDigits(digits) && cnpjWithCheckDigits(digits.substr(0, 12)) == digits;
}
inline bool validCpf(std::string_view digits) {
  if (digits.size() != 11 || !documents::allDigits(digits)) return false;
  // Eleven equal digits pass the arithmetic and are no CPF.
  if (std::ranges::all_of(digits, [&](char c) { return c == digits[0]; })) return false;
  return cpfWithCheckDigits(digits.substr(0, 9)) == digits;
}

}  // namespace apuracao::erp
