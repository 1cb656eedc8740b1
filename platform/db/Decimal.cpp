#include "platform/db/Decimal.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace apuracao::db {
namespace {

using Mantissa = Decimal::Mantissa;

constexpr std::array<Mantissa, 2 * Decimal::kMaxScale + 1> makePowers() {
  std::array<Mantissa, 2 * Decimal::kMaxScale + 1> powers{};
  Mantissa p = 1;
  for (auto& slot : powers) {
    slot = p;
    p *= 10;
  }
  return powers;
}
constexpr auto kPowers = makePowers();

Mantissa pow10(int exponent) { return kPowers.at(static_cast<std::size_t>(exponent)); }

// Divides rounding half away from zero.
Mantissa divideRounded(Mantissa value, Mantissa divisor) {
  Mantissa quotient = value / divisor;
  Mantissa remainder = value % divisor;
  if (remainder < 0) remainder = -remainder;
  Mantissa absDivisor = divisor < 0 ? -divisor : divisor;
  if (remainder * 2 >= absDivisor) quotient += ((value < 0) != (divisor < 0)) ? -1 : 1;
  return quotient;
}

void alignScales(Decimal::Mantissa& a, int& scaleA, Decimal::Mantissa b, int scaleB, Mantissa& bOut) {
  bOut = b;
  if (scaleA < scaleB) {
    a *= pow10(scaleB - scaleA);
    scaleA = scaleB;
  } else if (scaleB < scaleA) {
    bOut *= pow10(scaleA - scaleB);
  }
}

std::string mantissaDigits(Mantissa value) {
  if (value == 0) return "0";
  std::string digits;
  while (value != 0) {
    int digit = static_cast<int>(value % 10);
    digits.insert(digits.begin(), static_cast<char>('0' + (digit < 0 ? -digit : digit)));
    value /= 10;
  }
  return digits;
}

}  // namespace

Decimal Decimal::fromMantissa(Mantissa mantissa, int scale) {
  if (scale < 0 || scale > kMaxScale) throw std::out_of_range("decimal scale out of range");
  Decimal d;
  d.mantissa_ = mantissa;
  d.scale_ = scale;
  return d;
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  Mantissa mantissa = 0;
  int scale = 0;
  bool seenSeparator = false;
  bool seenDigit = false;
  int significant = 0;
  for (char c : text) {
    if (c == '.' || c == ',') {
      if (seenSeparator) return std::nullopt;
      seenSeparator = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    seenDigit = true;
    if (seenSeparator) {
      if (scale == kMaxScale) continue;  // digits past the last kept decimal are dropped
      ++scale;
    }
    if (mantissa != 0 || c != '0') ++significant;
    if (significant > 36) return std::nullopt;
    mantissa = mantissa * 10 + (c - '0');
  }
  if (!seenDigit) return std::nullopt;
  return fromMantissa(negative ? -mantissa : mantissa, scale);
}

Decimal Decimal::fromText(std::string_view text) {
  if (auto value = parse(text)) return *value;
  throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
}

Decimal Decimal::fromDouble(double value) {
  if (!std::isfinite(value)) throw std::invalid_argument("not a finite number");
  // Fast path for what amounts look like: a decimal of at most 15 significant
  // digits and few decimals whose nearest double is this value. It is the
  // decimal that %.15g would print, found without formatting text.
  for (int scale = 0; scale <= 6; ++scale) {
    const double scaledPower = static_cast<double>(static_cast<std::int64_t>(pow10(scale)));
    const double scaled = value * scaledPower;
    if (!(std::fabs(scaled) < 1e15)) break;
    const long long mantissa = std::llround(scaled);
    if (static_cast<double>(mantissa) / scaledPower == value) return fromMantissa(mantissa, scale).normalized();
  }
  std::array<char, 64> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.15g", value);
  std::string text(buffer.data());
  // %.15g may use an exponent; expand it by hand.
  auto e = text.find_first_of("eE");
  if (e == std::string::npos) return fromText(text).normalized();
  int exponent = std::stoi(text.substr(e + 1));
  Decimal base = fromText(text.substr(0, e));
  if (exponent >= 0) return (base * fromMantissa(pow10(exponent), 0)).normalized();
  int scale = base.scale_ - exponent;
  if (scale > kMaxScale) return fromMantissa(divideRounded(base.mantissa_, pow10(scale - kMaxScale)), kMaxScale).normalized();
  return fromMantissa(base.mantissa_, scale).normalized();
}

bool Decimal::isInteger() const { return scale_ == 0 || mantissa_ % pow10(scale_) == 0; }

Decimal Decimal::rounded(int scale) const {
  if (scale >= scale_) return *this;
  if (scale < 0) scale = 0;
  return fromMantissa(divideRounded(mantissa_, pow10(scale_ - scale)), scale);
}

Decimal Decimal::truncated(int scale) const {
  if (scale >= scale_) return *this;
  if (scale < 0) scale = 0;
  return fromMantissa(mantissa_ / pow10(scale_ - scale), scale);
}

Decimal Decimal::normalized() const {
  Decimal d = *this;
  while (d.scale_ > 0 && d.mantissa_ % 10 == 0) {
    d.mantissa_ /= 10;
    --d.scale_;
  }
  return d;
}

Decimal Decimal::withScale(int scale) const {
  if (scale < scale_) return rounded(scale);
  return fromMantissa(mantissa_ * pow10(scale - scale_), scale);
}

Decimal Decimal::dividedBy(const Decimal& divisor, int scale) const {
  if (divisor.mantissa_ == 0) throw std::domain_error("division by zero");
  // value = m1/10^s1 / (m2/10^s2) = m1 * 10^(s2 - s1) / m2; scaled by 10^scale.
  int shift = scale + divisor.scale_ - scale_;
  Mantissa numerator = mantissa_;
  Mantissa denominator = divisor.mantissa_;
  if (shift >= 0) {
    numerator *= pow10(shift);
  } else {
    denominator *= pow10(-shift);
  }
  return fromMantissa(divideRounded(numerator, denominator), scale);
}

std::int64_t Decimal::toInt64() const {
  Mantissa whole = mantissa_ / pow10(scale_);
  if (whole > std::numeric_limits<std::int64_t>::max() || whole < std::numeric_limits<std::int64_t>::min())
    throw std::overflow_error("number too large for an integer");
  return static_cast<std::int64_t>(whole);
}

double Decimal::toDouble() const { return std::strtod(toString().c_str(), nullptr); }

std::string Decimal::toString() const { return format(normalized().scale_); }

std::string Decimal::format(int decimals, char separator) const {
  Decimal d = withScale(decimals < 0 ? 0 : decimals);
  std::string digits = mantissaDigits(d.mantissa_);
  if (d.scale_ > 0) {
    if (static_cast<int>(digits.size()) <= d.scale_)
      digits.insert(0, static_cast<std::size_t>(d.scale_ - static_cast<int>(digits.size()) + 1), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(d.scale_), 1, separator);
  }
  if (d.mantissa_ < 0) digits.insert(0, 1, '-');
  return digits;
}

Decimal& Decimal::operator+=(const Decimal& other) {
  Mantissa b;
  alignScales(mantissa_, scale_, other.mantissa_, other.scale_, b);
  mantissa_ += b;
  return *this;
}

Decimal& Decimal::operator-=(const Decimal& other) { return *this += -other; }

Decimal& Decimal::operator*=(const Decimal& other) {
  mantissa_ *= other.mantissa_;
  scale_ += other.scale_;
  if (scale_ > kMaxScale) {
    mantissa_ = divideRounded(mantissa_, pow10(scale_ - kMaxScale));
    scale_ = kMaxScale;
  }
  return *this;
}

int Decimal::compare(const Decimal& a, const Decimal& b) {
  Mantissa left = a.mantissa_;
  int scale = a.scale_;
  Mantissa right;
  alignScales(left, scale, b.mantissa_, b.scale_, right);
  return left < right ? -1 : (left > right ? 1 : 0);
}

}  // namespace apuracao::db
