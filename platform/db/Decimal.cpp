#include "platform/db/Decimal.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace apuracao::db {
namespace {

using Mantissa = Decimal::Mantissa;

constexpr Mantissa kMostNegative = std::numeric_limits<Mantissa>::min();
// Every number of up to this many digits fits the mantissa.
constexpr int kMaxDigits = 38;

constexpr std::array<Mantissa, kMaxDigits + 1> makePowers() {
  std::array<Mantissa, kMaxDigits + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}
constexpr auto kPowers = makePowers();

// 10^exponent for 0 <= exponent <= kMaxDigits; callers keep to that range.
Mantissa pow10(int exponent) { return kPowers[static_cast<std::size_t>(exponent)]; }

// The checked operations treat the most negative value as an overflow too (see the invariants).
bool addOverflows(Mantissa a, Mantissa b, Mantissa& sum) {
  return __builtin_add_overflow(a, b, &sum) || sum == kMostNegative;
}

bool multiplyOverflows(Mantissa a, Mantissa b, Mantissa& product) {
  return __builtin_mul_overflow(a, b, &product) || product == kMostNegative;
}

// value * 10^digits, or nothing when the mantissa cannot hold it.
std::optional<Mantissa> scaledUp(Mantissa value, int digits) {
  if (value == 0 || digits == 0) return value;
  Mantissa result = 0;
  if (digits > kMaxDigits || multiplyOverflows(value, pow10(digits), result)) return std::nullopt;
  return result;
}

[[noreturn]] void tooLarge(const std::string& value) {
  throw DecimalError("number too large: " + value + " does not fit in " + std::to_string(kMaxDigits) + " digits");
}

[[noreturn]] void tooManyDecimals(const std::string& value) {
  throw DecimalError("number " + value + " has more than " + std::to_string(Decimal::kMaxScale) +
                     " decimals; they would be lost");
}

// Divides rounding half away from zero; |divisor| is positive and below the most negative value.
Mantissa divideRounded(Mantissa value, Mantissa divisor) {
  Mantissa quotient = value / divisor;
  Mantissa remainder = value % divisor;
  if (remainder < 0) remainder = -remainder;
  const Mantissa absDivisor = divisor < 0 ? -divisor : divisor;
  if (remainder >= absDivisor - remainder) quotient += ((value < 0) != (divisor < 0)) ? -1 : 1;
  return quotient;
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

// Whether `text` (sign and blanks already taken off) is digits with at most one separator and at least one digit.
bool isNumberText(std::string_view text) {
  bool seenSeparator = false;
  bool seenDigit = false;
  for (char c : text) {
    if (c == '.' || c == ',') {
      if (seenSeparator) return false;
      seenSeparator = true;
    } else if (c >= '0' && c <= '9') {
      seenDigit = true;
    } else {
      return false;
    }
  }
  return seenDigit;
}

}  // namespace

Decimal Decimal::fromMantissa(Mantissa mantissa, int scale) {
  if (scale < 0 || scale > kMaxScale) throw std::out_of_range("decimal scale out of range");
  if (mantissa == kMostNegative) throw DecimalError("number too large: the mantissa is out of range");
  Decimal d;
  d.mantissa_ = mantissa;
  d.scale_ = scale;
  return d;
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
  const std::string_view written = text;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (!isNumberText(text)) return std::nullopt;
  const auto quoted = [written] {
    std::string shown(1, '"');
    shown.append(written).push_back('"');
    return shown;
  };
  Mantissa mantissa = 0;
  int scale = 0;
  bool seenSeparator = false;
  for (char c : text) {
    if (c == '.' || c == ',') {
      seenSeparator = true;
      continue;
    }
    if (seenSeparator) {
      if (scale == kMaxScale) {
        if (c != '0') tooManyDecimals(quoted());
        continue;  // a trailing zero past the kept decimals loses nothing
      }
      ++scale;
    }
    if (multiplyOverflows(mantissa, 10, mantissa) || addOverflows(mantissa, c - '0', mantissa)) tooLarge(quoted());
  }
  return fromMantissa(negative ? -mantissa : mantissa, scale);
}

Decimal Decimal::fromText(std::string_view text) {
  if (auto value = parse(text)) return *value;
  throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
}

Decimal Decimal::fromDouble(double value) {
  // Fast path for what amounts look like: a decimal of at most 15 significant
  // digits and few decimals whose nearest double is this value. It is the
  // decimal that %.15g would print, found without formatting text (which costs
  // more than the rest of reading a row).
  if (std::isfinite(value)) {
    for (int scale = 0; scale <= 6; ++scale) {
      const double scaledPower = static_cast<double>(static_cast<std::int64_t>(pow10(scale)));
      const double scaled = value * scaledPower;
      if (!(std::fabs(scaled) < 1e15)) break;
      const long long mantissa = std::llround(scaled);
      if (static_cast<double>(mantissa) / scaledPower == value) return fromMantissa(mantissa, scale).normalized();
    }
  }
  std::array<char, 64> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.15g", value);
  const std::string text(buffer.data());
  if (!std::isfinite(value)) throw DecimalError("not a finite number: " + text);
  // Without an exponent %.15g writes at most 18 decimals (its form below 1e-4 has one).
  const auto e = text.find_first_of("eE");
  if (e == std::string::npos) return fromText(text).normalized();
  const int exponent = std::stoi(text.substr(e + 1));
  const Decimal base = fromText(text.substr(0, e));  // "d.dddd": at most 15 digits, no trailing zero decimal
  if (exponent >= base.scale_) {
    const std::optional<Mantissa> whole = scaledUp(base.mantissa_, exponent - base.scale_);
    if (!whole) tooLarge(text);
    return fromMantissa(*whole, 0);
  }
  const int scale = base.scale_ - exponent;
  if (scale > kMaxScale) tooManyDecimals(text);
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
  if (scale > kMaxScale) throw std::out_of_range("decimal scale out of range");
  const std::optional<Mantissa> grown = scaledUp(mantissa_, scale - scale_);
  if (!grown) tooLarge(toString() + " with " + std::to_string(scale) + " decimals");
  return fromMantissa(*grown, scale);
}

Decimal Decimal::dividedBy(const Decimal& divisor, int scale) const {
  if (divisor.mantissa_ == 0) throw std::domain_error("division by zero");
  if (scale < 0 || scale > kMaxScale) throw std::out_of_range("decimal scale out of range");
  // value = m1/10^s1 / (m2/10^s2) = m1 * 10^(s2 - s1) / m2; scaled by 10^scale.
  const auto quotient = [scale](const Decimal& a, const Decimal& b) -> std::optional<Decimal> {
    const int shift = scale + b.scale_ - a.scale_;
    const std::optional<Mantissa> numerator = scaledUp(a.mantissa_, shift > 0 ? shift : 0);
    const std::optional<Mantissa> denominator = scaledUp(b.mantissa_, shift < 0 ? -shift : 0);
    if (!numerator || !denominator) return std::nullopt;
    return fromMantissa(divideRounded(*numerator, *denominator), scale);
  };
  // Trailing zero decimals only widen the intermediate values: retry without them before giving up.
  if (auto result = quotient(*this, divisor)) return *result;
  if (auto result = quotient(normalized(), divisor.normalized())) return *result;
  tooLarge(toString() + " / " + divisor.toString());
}

std::int64_t Decimal::toInt64() const {
  if (!isInteger()) throw DecimalError("number " + toString() + " is not a whole number");
  const Mantissa whole = mantissa_ / pow10(scale_);
  if (whole > std::numeric_limits<std::int64_t>::max() || whole < std::numeric_limits<std::int64_t>::min())
    throw DecimalError("number too large for an integer: " + toString());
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
  const auto sum = [](const Decimal& a, const Decimal& b) -> std::optional<Decimal> {
    const int scale = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    const std::optional<Mantissa> left = scaledUp(a.mantissa_, scale - a.scale_);
    const std::optional<Mantissa> right = scaledUp(b.mantissa_, scale - b.scale_);
    Mantissa total = 0;
    if (!left || !right || addOverflows(*left, *right, total)) return std::nullopt;
    return fromMantissa(total, scale);
  };
  // Trailing zero decimals only widen the aligned values: retry without them before giving up.
  std::optional<Decimal> result = sum(*this, other);
  if (!result) result = sum(normalized(), other.normalized());
  if (!result) tooLarge(toString() + " + " + other.toString());
  return *this = *result;
}

Decimal& Decimal::operator-=(const Decimal& other) { return *this += -other; }

Decimal& Decimal::operator*=(const Decimal& other) {
  const auto product = [](const Decimal& a, const Decimal& b) -> std::optional<Decimal> {
    Mantissa mantissa = 0;
    if (multiplyOverflows(a.mantissa_, b.mantissa_, mantissa)) return std::nullopt;
    int scale = a.scale_ + b.scale_;
    if (scale > kMaxScale) {
      // Only zero decimals may go past the kept ones.
      const Mantissa dropped = pow10(scale - kMaxScale);
      if (mantissa % dropped != 0)
        tooManyDecimals("the product " + a.toString() + " * " + b.toString());
      mantissa /= dropped;
      scale = kMaxScale;
    }
    return fromMantissa(mantissa, scale);
  };
  std::optional<Decimal> result = product(*this, other);
  if (!result) result = product(normalized(), other.normalized());
  if (!result) tooLarge(toString() + " * " + other.toString());
  return *this = *result;
}

int Decimal::compare(const Decimal& a, const Decimal& b) {
  const auto order = [](Mantissa x, Mantissa y) { return x < y ? -1 : (x > y ? 1 : 0); };
  if (a.scale_ == b.scale_) return order(a.mantissa_, b.mantissa_);
  // The one with fewer decimals is widened; when it overflows, its magnitude is beyond the other's.
  if (a.scale_ < b.scale_) {
    const std::optional<Mantissa> left = scaledUp(a.mantissa_, b.scale_ - a.scale_);
    return left ? order(*left, b.mantissa_) : (a.mantissa_ < 0 ? -1 : 1);
  }
  const std::optional<Mantissa> right = scaledUp(b.mantissa_, a.scale_ - b.scale_);
  return right ? order(a.mantissa_, *right) : (b.mantissa_ < 0 ? 1 : -1);
}

}  // namespace apuracao::db
