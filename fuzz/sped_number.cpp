// The number forms of SPED fields. The value comes from the input's text, or
// from its first 17 bytes as a raw 128-bit mantissa and a scale, so that every
// size of number is reached. The general form is digits with an optional
// leading "-" and at most one ",", is the value rounded to 15 significant
// digits, and is refused (std::range_error) exactly where that rounded value has
// more than 15 integer digits or is below 0.0001. Amounts and percentages keep
// exactly two and four decimals, rounded half away from zero.
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/db/Decimal.h"
#include "sped/SpedFormat.h"

namespace {

using apuracao::db::Decimal;
using apuracao::db::DecimalError;
using apuracao::fuzz::check;

// Only digits, an optional leading "-", at most one ","; never "-0".
void wellFormed(const std::string& text, int decimals) {
  check(!text.empty(), "a number form is not empty", text);
  std::size_t commas = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ',') ++commas;
    else check((c >= '0' && c <= '9') || (c == '-' && i == 0), "only digits, a leading '-' and ','", text);
  }
  check(commas <= 1, "at most one ','", text);
  const std::size_t comma = text.find(',');
  if (decimals >= 0) {
    check(decimals == 0 ? comma == std::string::npos : text.size() - comma - 1 == static_cast<std::size_t>(decimals),
          "the fixed number of decimals", text);
  } else if (comma != std::string::npos) {
    check(comma + 1 < text.size() && text.back() != '0', "no trailing zero decimals in the general form", text);
  }
  const std::size_t firstDigit = text.front() == '-' ? 1 : 0;
  check(firstDigit < text.size() && text[firstDigit] != ',', "a digit before the comma", text);
  check(text[firstDigit] != '0' || firstDigit + 1 == text.size() || text[firstDigit + 1] == ',',
        "no leading zeros", text);
  check(text.front() != '-' || !Decimal::fromText(text).isZero(), "no negative zero", text);
}

// The value rounded half away from zero to 15 significant digits, when it has decimals left.
std::optional<Decimal> fifteenDigits(const Decimal& value) {
  const Decimal normal = value.normalized();
  int digits = 0;
  for (Decimal::Mantissa m = normal.mantissa(); m != 0; m /= 10) ++digits;
  const int scale = normal.scale() - (digits > 15 ? digits - 15 : 0);
  if (scale < 0) return std::nullopt;
  return normal.rounded(scale);
}

void generalForm(const Decimal& value) {
  const std::optional<Decimal> rounded = fifteenDigits(value);
  const Decimal::Mantissa limit = 1'000'000'000'000'000;  // 10^15
  const bool fits = value.isZero() ||
                    (rounded && rounded->abs() < Decimal::fromMantissa(limit, 0) &&
                     rounded->abs() >= Decimal::fromMantissa(1, 4));
  try {
    const std::string text = apuracao::sped::generalNumber(value);
    check(fits, "generalNumber refuses what no field holds", value.toString());
    wellFormed(text, -1);
    check(Decimal::fromText(text) == *rounded, "generalNumber is the value to 15 significant digits", text);
  } catch (const std::range_error&) {
    check(!fits, "generalNumber refuses only what no field holds", value.toString());
  }
}

// Exactly `decimals` decimals, within half a unit of the last one, ties away from zero.
void fixedForm(const Decimal& value, const std::string& text, int decimals) {
  wellFormed(text, decimals);
  const Decimal written = Decimal::fromText(text);
  try {
    const Decimal half = Decimal::fromMantissa(5, decimals + 1);
    const Decimal error = (written - value).abs();
    check(error < half || (error == half && written.abs() > value.abs()), "rounded half away from zero", text);
  } catch (const DecimalError&) {
    // The difference needs more digits than a Decimal holds: compare with the rounding itself.
    check(written == value.rounded(decimals), "rounded half away from zero", text);
  }
}

void fixedForms(const Decimal& value) {
  for (const int decimals : {2, 4}) {
    std::string text;
    try {
      text = decimals == 2 ? apuracao::sped::amount(value) : apuracao::sped::percentage(value);
    } catch (const DecimalError&) {
      // Only a value whose mantissa cannot take the decimals: at least 10^(38 - decimals).
      check(value.abs() >= Decimal::fromText("1" + std::string(static_cast<std::size_t>(38 - decimals), '0')),
            "the fixed forms hold every value below 10^(38 - decimals)", value.toString());
      continue;
    }
    fixedForm(value, text, decimals);
  }
  try {
    const std::string absolute = apuracao::sped::absoluteAmount(value);
    check(absolute.front() != '-', "absoluteAmount has no sign", absolute);
    fixedForm(value.abs(), absolute, 2);
  } catch (const DecimalError&) {
  }
  check(apuracao::sped::debitCredit(value) == (value.isNegative() ? "C" : "D"), "C below zero, otherwise D",
        value.toString());
}

void allForms(const Decimal& value) {
  generalForm(value);
  fixedForms(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<Decimal> parsed;
  try {
    parsed = Decimal::parse(apuracao::fuzz::bytes(data, size));
  } catch (const DecimalError&) {
  }
  if (parsed) allForms(*parsed);
  if (size >= 17) {
    Decimal::Mantissa mantissa = 0;
    std::memcpy(&mantissa, data + 1, sizeof mantissa);
    std::optional<Decimal> value;
    try {
      value = Decimal::fromMantissa(mantissa, data[0] % (Decimal::kMaxScale + 1));
    } catch (const DecimalError&) {
      __extension__ using Unsigned = unsigned __int128;
      check(static_cast<Unsigned>(mantissa) == Unsigned{1} << 127, "only the most negative mantissa is refused");
    }
    if (value) allForms(*value);
  }
  return 0;
}
