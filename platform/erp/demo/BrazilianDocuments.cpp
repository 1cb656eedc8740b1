#include "platform/erp/demo/BrazilianDocuments.h"

#include <stdexcept>

namespace apuracao::erp {
namespace {

// Modulo-11 check digit over `digits` with weights running down to 2 from the
// right, restarting at 9 (CNPJ) or not at all (CPF, weights below 11).
char checkDigit(std::string_view digits, int restartAfter) {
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

std::string withCheckDigits(std::string_view base, std::size_t length, int restartAfter) {
  if (base.size() != length) throw std::invalid_argument("document base has the wrong length");
  std::string document(base);
  document += checkDigit(document, restartAfter);
  document += checkDigit(document, restartAfter);
  return document;
}

}  // namespace

std::string cnpjWithCheckDigits(std::string_view twelveDigits) { return withCheckDigits(twelveDigits, 12, 9); }

std::string cpfWithCheckDigits(std::string_view nineDigits) { return withCheckDigits(nineDigits, 9, 100); }

}  // namespace apuracao::erp
