/*
 * Converts SPED decimal text to and from Amount, scaled by a million so that six decimals stay
 * exact.
 */
#include "sped/check/Amount.h"

#include <algorithm>

namespace apuracao::sped::check {
namespace {
constexpr int kDecimals = 6;
}

std::optional<Amount> parseAmount(std::string_view text) {
  if (text.empty()) return std::nullopt;
  Amount value = 0;
  int decimals = -1;  // -1: no comma yet
  for (char c : text) {
    if (c == ',') {
      if (decimals >= 0) return std::nullopt;
      decimals = 0;
    } else if (c >= '0' && c <= '9') {
      if (decimals >= kDecimals) return std::nullopt;
      if (decimals >= 0) ++decimals;
      value = value * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  // Scales to millionths by the decimals not written: "12,5" reads as 125 with one decimal and is
  // multiplied by ten five more times, giving 12500000.
  for (int i = std::max(decimals, 0); i < kDecimals; ++i) value *= 10;
  return value;
}

std::string amountText(Amount value) {
  const bool negative = value < 0;
  if (negative) value = -value;
  std::string digits;
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value > 0);
  while (digits.size() <= static_cast<std::size_t>(kDecimals)) digits.push_back('0');
  // Digits are gathered lowest first and padded to seven, so at least one integer digit precedes
  // the comma: 5 becomes "0,000005".
  std::reverse(digits.begin(), digits.end());
  std::string text = digits.substr(0, digits.size() - kDecimals) + "," + digits.substr(digits.size() - kDecimals);
  while (text.size() > text.find(',') + 3 && text.back() == '0') text.pop_back();
  // Trailing zeros beyond two decimals have been dropped, so 1234560000 prints as "1234,56".
  return negative ? "-" + text : text;
}

}  // namespace apuracao::sped::check
