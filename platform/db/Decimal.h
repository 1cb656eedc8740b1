// Exact decimal number: an integer mantissa scaled by a power of ten.
//
// Money never passes through binary floating point on its way to a file, a
// screen or a stored value. Addition, subtraction and multiplication are exact;
// division and rounding name their scale and round half away from zero, as the
// ERP's database rounds. Nothing is lost silently: a value the 128-bit mantissa
// cannot hold, or one that would need more than kMaxScale decimals, throws
// DecimalError naming the value (trailing zero decimals are not a loss).
//
// Invariants: 0 <= scale <= kMaxScale; the mantissa is never the most negative
// 128-bit value, so negation is exact. Values compare by magnitude, so 1.50 == 1.5.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace apuracao::db {

// A number a Decimal cannot hold exactly: too large, or with more decimals than it keeps.
class DecimalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Decimal {
 public:
  __extension__ using Mantissa = __int128;
  static constexpr int kMaxScale = 18;

  constexpr Decimal() = default;
  constexpr Decimal(std::int64_t units) : mantissa_(units) {}  // NOLINT: integers convert exactly
  static Decimal fromMantissa(Mantissa mantissa, int scale);

  // Parses "-1234.56", "1234,56", "+7", " 3.0 ". Returns nothing for text that is not a
  // number; throws DecimalError for a number too large or with more than kMaxScale decimals.
  static std::optional<Decimal> parse(std::string_view text);
  // Like parse, but throws std::invalid_argument naming the text when it is not a number.
  static Decimal fromText(std::string_view text);
  // The decimal a double stands for, read to 15 significant digits: every
  // decimal of up to 15 significant digits that was stored as a double comes back exactly.
  // Throws DecimalError when that decimal is too large, too small or not finite.
  static Decimal fromDouble(double value);

  [[nodiscard]] Mantissa mantissa() const { return mantissa_; }
  [[nodiscard]] int scale() const { return scale_; }
  [[nodiscard]] bool isZero() const { return mantissa_ == 0; }
  [[nodiscard]] bool isNegative() const { return mantissa_ < 0; }
  [[nodiscard]] bool isInteger() const;
  [[nodiscard]] int signum() const { return mantissa_ < 0 ? -1 : (mantissa_ > 0 ? 1 : 0); }

  // Rounds half away from zero to `scale` decimals (never adds decimals).
  [[nodiscard]] Decimal rounded(int scale) const;
  // Drops decimals toward zero.
  [[nodiscard]] Decimal truncated(int scale) const;
  // Same value with trailing zero decimals removed.
  [[nodiscard]] Decimal normalized() const;
  // Same value written with exactly `scale` decimals (rounding half away from zero when fewer).
  [[nodiscard]] Decimal withScale(int scale) const;
  [[nodiscard]] Decimal abs() const { return mantissa_ < 0 ? -*this : *this; }
  // Quotient rounded half away from zero to `scale` decimals; throws std::domain_error on zero.
  [[nodiscard]] Decimal dividedBy(const Decimal& divisor, int scale) const;

  // Throws DecimalError for a value with a fraction (truncated(0) first drops it on purpose) or out of range.
  [[nodiscard]] std::int64_t toInt64() const;
  [[nodiscard]] double toDouble() const;
  // Plain text with a point and no exponent: "-1234.5", "0.05", "12".
  [[nodiscard]] std::string toString() const;
  // Text with exactly `decimals` decimals and the given separator ("1234,50").
  [[nodiscard]] std::string format(int decimals, char separator = '.') const;

  Decimal operator-() const { return fromMantissa(-mantissa_, scale_); }  // exact: see the invariants
  Decimal& operator+=(const Decimal& other);
  Decimal& operator-=(const Decimal& other);
  Decimal& operator*=(const Decimal& other);
  friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
  friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
  friend Decimal operator*(Decimal a, const Decimal& b) { return a *= b; }
  friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) { return compare(a, b) <=> 0; }

 private:
  static int compare(const Decimal& a, const Decimal& b);
  Mantissa mantissa_ = 0;
  int scale_ = 0;
};

}  // namespace apuracao::db
