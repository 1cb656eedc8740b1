/*
 * Turns decimals, dates and text into the byte forms SPED fields carry. generalNumber reads a
 * decimal's digits, rounds them to 15 significant digits and places the comma from the digit count
 * minus the scale. It throws where only scientific notation would fit. appendGeneralNumber builds
 * the same text straight into a buffer for mantissas below 10^15 and hands every other case to
 * generalNumber. needsCleaning, cleanedText and appendCleanedWindows1252 share one byte rule,
 * unsafeInField, so they agree on which bytes become blanks. The fixed forms rest on
 * Decimal::format and Date::compact.
 */
#include "sped/SpedFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "sped/Windows1252.h"
#include <stdexcept>

namespace apuracao::sped {
namespace {

// Used twice: as the number of digits kept when rounding, and as the highest exponent fixed
// notation may reach.
constexpr int kSignificantDigits = 15;
// Fixed notation covers 0.0001 (decimal exponent -3) up to 15 integer digits.
constexpr int kLowestFixedExponent = -3;

// Collects digits least significant first, then reverses them. Zero gives an empty string, which
// is why generalNumber returns "0" before calling here.
std::string magnitudeDigits(db::Decimal::Mantissa value) {
  if (value < 0) value = -value;
  std::string digits;
  while (value != 0) {
    digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

}  // namespace

std::string generalNumber(const db::Decimal& value) {
  if (value.isZero()) return "0";
  const db::Decimal normal = value.normalized();
  std::string digits = magnitudeDigits(normal.mantissa());
  // value = 0.<digits> × 10^exponent
  int exponent = static_cast<int>(digits.size()) - normal.scale();

  // Rounds on the first dropped digit, applied to the magnitude, so halves go away from zero. For
  // example, 16 nines: all 15 kept digits become '0', so i drops below zero, a '1' is put in front
  // and the exponent grows by one, and the trailing zeros then leave "1".
  if (digits.size() > kSignificantDigits) {
    const bool roundUp = digits[kSignificantDigits] >= '5';
    digits.resize(kSignificantDigits);
    if (roundUp) {
      int i = kSignificantDigits - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
      } else {
        ++digits[static_cast<std::size_t>(i)];
      }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  }

  std::string text = normal.isNegative() ? "-" : "";
  const int count = static_cast<int>(digits.size());
  // Checked after rounding, so nines that round up past 15 integer digits also throw. 0.0001 has
  // digits "1" and scale 4, giving exponent -3, which passes; 0.00001 gives -4 and throws.
  if (exponent > kSignificantDigits || exponent < kLowestFixedExponent) {
    throw std::range_error("the number " + value.format(value.scale(), ',') +
                           " cannot be written in a SPED field (more than 15 integer digits or below 0,0001)");
  }
  // For 0.05 (digits "5", scale 2, exponent -1) this gives "0,05"; for 1500.5 (digits "15005",
  // scale 1, exponent 4) the last branch gives "1500,5".
  if (exponent <= 0) {
    text += "0," + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
  } else if (exponent >= count) {
    text += digits + std::string(static_cast<std::size_t>(exponent - count), '0');
  } else {
    text += digits.substr(0, static_cast<std::size_t>(exponent)) + ',' + digits.substr(static_cast<std::size_t>(exponent));
  }
  return text;
}

void appendGeneralNumber(std::string& out, const db::Decimal& value) {
  // Most numbers are amounts of fewer than 16 digits: those are written here
  // without building text first; the rest take the general route.
  constexpr db::Decimal::Mantissa kFastLimit = 1'000'000'000'000'000;  // 10^15
  const db::Decimal::Mantissa mantissa = value.mantissa();
  // Zero is sent on so that it comes out as "0". A magnitude of 10^15 or more may hold over 15
  // digits and need rounding, which only generalNumber does.
  if (mantissa <= -kFastLimit || mantissa >= kFastLimit || mantissa == 0) {
    out += generalNumber(value);
    return;
  }
  auto magnitude = static_cast<std::uint64_t>(mantissa < 0 ? -mantissa : mantissa);
  int scale = value.scale();
  // Drops the trailing zeros of the fraction only, as normalizing would: 12.50 (mantissa 1250,
  // scale 2) becomes 125 with scale 1, written "12,5".
  while (scale > 0 && magnitude % 10 == 0) {
    magnitude /= 10;
    --scale;
  }
  std::array<char, 20> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
  const auto count = static_cast<int>(written.ptr - digits.data());
  const int exponent = count - scale;  // value = 0.<digits> × 10^exponent
  if (exponent < kLowestFixedExponent) {
    out += generalNumber(value);  // throws: the form cannot hold it
    return;
  }
  if (mantissa < 0) out.push_back('-');
  // Mantissa 5 with scale 3 has one digit and exponent -2, giving "0," then "00" then "5", which
  // is "0,005".
  if (exponent <= 0) {
    out.append("0,");
    out.append(static_cast<std::size_t>(-exponent), '0');
    out.append(digits.data(), written.ptr);
  } else if (scale == 0) {
    out.append(digits.data(), written.ptr);
  } else {
    // Mantissa 15005 with scale 1 has exponent 4: "1500", ',' and "5".
    out.append(digits.data(), static_cast<std::size_t>(exponent));
    out.push_back(',');
    out.append(digits.data() + exponent, written.ptr);
  }
}

std::string fieldText(const db::Value& value) {
  if (const auto* decimal = value.get<db::Decimal>()) return generalNumber(*decimal);
  return value.asText();
}

std::string spedDate(const db::Date& date) { return date.compact(); }

// Only four year digits fit in two pairs, so years outside 0–9999 take compact()'s form instead.
// For example, 31/12/2024 is written as "31", "12", "20", "24".
void appendCompactDate(std::string& out, const db::Date& date) {
  if (date.year() < 0 || date.year() > 9999) {
    out += date.compact();
    return;
  }
  const auto two = [&out](int n) {
    out.push_back(static_cast<char>('0' + n / 10));
    out.push_back(static_cast<char>('0' + n % 10));
  };
  two(date.day());
  two(date.month());
  two(date.year() / 100);
  two(date.year() % 100);
}

std::string spedDate(const db::Value& value) { return value.isNull() ? std::string() : value.asDate().compact(); }

std::string amount(const db::Decimal& value) { return value.format(2, ','); }

std::string percentage(const db::Decimal& value) { return value.format(4, ','); }

std::string absoluteAmount(const db::Decimal& signedValue) { return signedValue.abs().format(2, ','); }

// Zero counts as a debit.
std::string_view debitCredit(const db::Decimal& signedValue) { return signedValue.isNegative() ? "C" : "D"; }

namespace {
// Flags bytes below 0x20, DEL and the separator. Bytes of 0x80 and above are never flagged, so
// UTF-8 sequences pass through.
bool unsafeInField(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F || c == '|';
}
}  // namespace

bool needsCleaning(std::string_view text) { return std::any_of(text.begin(), text.end(), unsafeInField); }

// Alternates between runs of plain ASCII, which are copied as they are, and the bytes between
// them.
void appendCleanedWindows1252(std::string& out, std::string_view utf8) {
  // Cleaning touches only ASCII bytes and encoding only the others, so runs
  // of each are handled apart: a well-formed sequence holds no ASCII byte,
  // and a malformed one ends at one either way.
  const auto plain = [](char c) { return !unsafeInField(c) && static_cast<unsigned char>(c) < 0x80; };
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    std::size_t run = pos;
    while (run < utf8.size() && plain(utf8[run])) ++run;
    out.append(utf8.data() + pos, run - pos);
    pos = run;
    if (pos == utf8.size()) break;
    // An ASCII byte that ended a plain run must be unsafe, so it becomes one blank.
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
      out.push_back(' ');
      ++pos;
      continue;
    }
    while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) >= 0x80) ++run;
    appendWindows1252(out, utf8.substr(pos, run - pos));
    pos = run;
  }
}

std::string cleanedText(std::string_view text) {
  std::string out(text);
  std::replace_if(out.begin(), out.end(), unsafeInField, ' ');
  return out;
}

// Every byte up to 0x20 counts as blank, control characters included; DEL and bytes of 0x80 and
// above do not.
std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The padding goes on fieldText's form, so 1 with four digits gives "0001", and 12345 stays as it
// is.
std::string zeroPadded(const db::Value& code, std::size_t digits) {
  if (code.isNull()) return {};
  std::string text = fieldText(code);
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

}  // namespace apuracao::sped
