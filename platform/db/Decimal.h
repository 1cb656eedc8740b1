// Exact decimal number: an integer mantissa scaled by a power of ten.
//
// Money never passes through binary floating point on its way to a file, a
// screen or a stored value. Addition, subtraction and multiplication are exact;
// division and rounding name their scale and round half away from zero, as the
// ERP's database rounds.
//
// Invariant: 0 <= scale <= kMaxScale. Values compare by magnitude, so 1.50 == 1.5.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace apuracao::db {

class Decimal {
 public:
  __extension__ using Mantissa = __int128;
  static constexpr int kMaxScale = 18;

  constexpr Decimal() = default;
  constexpr Decimal(std::int64_t units) : mantissa_(units) {}  // NOLINT: integers convert exactly
  static Decimal fromMantissa(Mantissa mantissa, int scale);

  // Parses "-1234.56", "1234,56", "+7", " 3.0 ". Returns nothing for anything else.
  static std::optional<Decimal> parse(std::string_view text);
  // Like parse, but throws std::invalid_argument naming the text.
  static Decimal fromText(std::string_view text);
  // The decimal a double stands for, read to 15 significant digits: every
  // decimal of up to 15 significant digits that was stored as a double comes back exactly.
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
  // Same value written with exactly `scale` decimals (rounding when fewer).
  [[nodiscard]] Decimal withScale(int scale) const;
  [[nodiscard]] Decimal abs() const { return mantissa_ < 0 ? -*this : *this; }
  // Quotient rounded half away from zero to `scale` decimals; throws std::domain_error on zero.
  [[nodiscard]] Decimal dividedBy(const Decimal& divisor, int scale) const;

  [[nodiscard]] std::int64_t toInt64() const;  // truncates; throws std::overflow_error when out of range
  [[nodiscard]] double toDouble() const;
  // Plain text with a point and no exponent: "-1234.5", "0.05", "12".
  [[nodiscard]] std::string toString() const;
  // Text with exactly `decimals` decimals and the given separator ("1234,50").
  [[nodiscard]] std::string format(int decimals, char separator = '.') const;

  Decimal operator-() const { return fromMantissa(-mantissa_, scale_); }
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
