/*
 * Checks Decimal as an exact decimal type: parsing with either separator, exact sums,
 * half-away-from-zero rounding, round trips through double, and the limits of what it holds. The
 * last two table-driven tests run each case's function. They require either a DecimalError whose
 * message names the offending value or an exact result, so no case may silently drop digits.
 */
#include "platform/db/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using apuracao::db::Decimal;

TEST(Decimal, ParsesBothSeparatorsAndRejectsJunk) {
  struct Case {
    const char* text;
    const char* expected;  // toString, or nullptr when refused
  } cases[] = {
      {"1234.56", "1234.56"}, {"1234,56", "1234.56"}, {"-0.05", "-0.05"}, {"+7", "7"},
      {" 3.0 ", "3"},         {"0.000", "0"},         {"1.2.3", nullptr}, {"", nullptr},
      {"12a", nullptr},       {"-", nullptr},         {".5", "0.5"},      {"1e5", nullptr},
  };
  // A null expected means parse must refuse the text; otherwise toString must match, with trailing
  // zeros dropped, as 0.000 gives 0.
  for (const auto& c : cases) {
    auto parsed = Decimal::parse(c.text);
    if (c.expected == nullptr) {
      EXPECT_FALSE(parsed) << c.text;
    } else {
      ASSERT_TRUE(parsed) << c.text;
      EXPECT_EQ(parsed->toString(), c.expected) << c.text;
    }
  }
}

TEST(Decimal, SumsStayExactWhereDoublesDrift) {
  Decimal sum;
  double drift = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    sum += Decimal::fromText("0.10");
    drift += 0.10;
  }
  EXPECT_EQ(sum, Decimal(100000));
  // Adding 0.10 a million times as a double misses 100000, while the Decimal sum hits it exactly.
  EXPECT_NE(drift, 100000.0);
}

TEST(Decimal, RoundsHalfAwayFromZero) {
  EXPECT_EQ(Decimal::fromText("2.345").rounded(2).toString(), "2.35");
  EXPECT_EQ(Decimal::fromText("-2.345").rounded(2).toString(), "-2.35");
  EXPECT_EQ(Decimal::fromText("2.344").rounded(2).toString(), "2.34");
  // -0.004 rounds to zero, and the format shows 0.00 with no minus sign.
  EXPECT_EQ(Decimal::fromText("-0.004").rounded(2).format(2), "0.00");
  EXPECT_EQ(Decimal(10).dividedBy(Decimal(3), 2).toString(), "3.33");
  // -20 divided by 3 is -6.67, which rounds away from zero to -7 with no decimals.
  EXPECT_EQ(Decimal(-20).dividedBy(Decimal(3), 0).toString(), "-7");
  EXPECT_THROW((void)Decimal(1).dividedBy(Decimal(), 2), std::domain_error);
}

TEST(Decimal, ComparesByValueAndFormats) {
  EXPECT_EQ(Decimal::fromText("1.50"), Decimal::fromText("1.5"));
  EXPECT_LT(Decimal::fromText("-1.5"), Decimal::fromText("-1.49"));
  EXPECT_EQ(Decimal::fromText("1234.5").format(2, ','), "1234,50");
  // -0.5 with no decimals is a half, so it rounds away from zero to -1.
  EXPECT_EQ(Decimal::fromText("-0.5").format(0), "-1");
  EXPECT_EQ((Decimal::fromText("1.25") * Decimal::fromText("0.15")).toString(), "0.1875");
}

TEST(Decimal, ReadsDoublesBackToTheirDecimal) {
  for (const char* text : {"0.1", "1234567890123.45", "-99999999999.99", "0.000001", "123456789012345"}) {
    Decimal d = Decimal::fromText(text);
    EXPECT_EQ(Decimal::fromDouble(d.toDouble()), d) << text;
  }
  for (const char* text : {"-0.07", "999999999999.99", "0.3", "-123456.789012", "0.1234567"}) {
    Decimal d = Decimal::fromText(text);
    EXPECT_EQ(Decimal::fromDouble(d.toDouble()), d) << text;
  }
  // fromDouble reads 15 significant digits, so the double sum 0.1 + 0.2 comes back as 0.3, and one
  // third comes back as fifteen 3s.
  EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2).toString(), "0.3") << "read to 15 significant digits";
  EXPECT_EQ(Decimal::fromDouble(1.0 / 3.0).toString(), "0.333333333333333");
  EXPECT_EQ(Decimal::fromDouble(1e20).toString(), "100000000000000000000");
  EXPECT_EQ(Decimal::fromDouble(1.5e-7).toString(), "0.00000015");
}

namespace {

const std::string kMax = "170141183460469231731687303715884105727";  // the largest mantissa
const std::string kTen37 = "1" + std::string(37, '0');
const std::string kTen38 = "1" + std::string(38, '0');
Decimal num(const std::string& text) { return Decimal::fromText(text); }

}  // namespace

// Together with the next test, this bounds the type: a 19th decimal is refused while 18 are kept,
// and magnitudes beyond kMax are refused on both signs, whether from text, from doubles or from
// arithmetic.
TEST(Decimal, RefusesWhatItCannotHoldInsteadOfDroppingDigits) {
  using apuracao::db::DecimalError;
  struct Case {
    const char* what;
    std::function<Decimal()> run;
    std::string named;  // the message names the value
  } cases[] = {
      {"19 decimals", [] { return num("0.1234567890123456789"); }, "\"0.1234567890123456789\""},
      {"a digit past many zeros", [] { return num("1.0000000000000000000001"); }, "1.0000000000000000000001"},
      {"39 digits", [] { return num(std::string(39, '9')); }, std::string(39, '9')},
      {"one past the largest", [] { return num("170141183460469231731687303715884105728"); }, "105728"},
      {"the most negative", [] { return num("-170141183460469231731687303715884105728"); }, "-170141"},
      {"a huge double", [] { return Decimal::fromDouble(1e308); }, "1e+308"},
      {"a huge negative double", [] { return Decimal::fromDouble(-1e39); }, "-1e+39"},
      {"a tiny double", [] { return Decimal::fromDouble(1.5e-20); }, "1.5e-20"},
      {"a double of 19 decimals", [] { return Decimal::fromDouble(3.3333333333333e-7); }, "3.3333333333333e-07"},
      {"infinity", [] { return Decimal::fromDouble(HUGE_VAL); }, "inf"},
      {"a sum", [] { return num(kMax) + Decimal(1); }, kMax + " + 1"},
      {"a difference", [] { return -num(kMax) - Decimal(1); }, "-" + kMax + " + -1"},
      {"aligning decimals", [] { return num(kTen38) + num("0.5"); }, kTen38 + " + 0.5"},
      {"a product", [] { return num("1" + std::string(20, '0')) * num("1" + std::string(19, '0')); }, " * "},
      {"a product's decimals", [] { return num("0.0000000001") * num("0.0000000003"); }, "0.0000000001 * 0.0000000003"},
      {"a quotient", [] { return num(kTen37).dividedBy(num("0.001"), 2); }, kTen37 + " / 0.001"},
      {"more decimals", [] { return num("1" + std::string(30, '0')).withScale(18); }, "with 18 decimals"},
      {"a fraction as an integer", [] { return Decimal(num("1.5").toInt64()); }, "1.5"},
      {"a large integer", [] { return Decimal(num("1" + std::string(19, '0')).toInt64()); }, "10000000000000000000"},
  };
  // Any result means a limit was not enforced; a DecimalError must include the case's named text,
  // and any other exception escapes and fails the test.
  for (const Case& c : cases) {
    try {
      const Decimal result = c.run();
      ADD_FAILURE() << c.what << ": gave " << result.toString();
    } catch (const DecimalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// Zeros past the 18 decimals are dropped rather than refused, and a zero tail does not widen the
// scale of a sum, product or quotient, so such results stay in range.
TEST(Decimal, KeepsEveryValueItCanHoldAndRoundsOnlyWhenAsked) {
  struct Case {
    const char* what;
    std::function<Decimal()> run;
    std::string expected;
  } cases[] = {
      {"zeros past the kept decimals", [] { return num("1.50000000000000000000000"); }, "1.5"},
      {"18 decimals", [] { return num("-0.123456789012345678"); }, "-0.123456789012345678"},
      {"the largest", [] { return num(kMax); }, kMax},
      {"the most negative held", [] { return num("-" + kMax); }, "-" + kMax},
      {"leading zeros", [] { return num(std::string(50, '0') + "7"); }, "7"},
      {"a large double", [] { return Decimal::fromDouble(1.5e30); }, "15" + std::string(29, '0')},
      {"a small double", [] { return Decimal::fromDouble(1.5e-17); }, "0.000000000000000015"},
      {"zero decimals widen no sum", [] { return num(kTen37) + num("1.000000000000000000"); }, "1" + std::string(36, '0') + "1"},
      {"zero decimals of a product dropped", [] { return num("0.500000000000000000") * num("0.200000000000000000"); }, "0.1"},
      {"zero decimals widen no quotient",
       [] { return num("1" + std::string(20, '0')).dividedBy(num("3.000000000000000000"), 2); },
       std::string(20, '3') + ".33"},
      {"explicit rounding", [] { return num("2.3456789").rounded(2); }, "2.35"},
      {"explicit truncation", [] { return num("-2.999").truncated(0); }, "-2"},
      {"fewer decimals round", [] { return num("1.005").withScale(2); }, "1.01"},
      {"a whole number with decimals", [] { return Decimal(num("42.000").toInt64()); }, "42"},
  };
  for (const Case& c : cases) {
    try {
      EXPECT_EQ(c.run().toString(), c.expected) << c.what;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.what << ": " << e.what();
    }
  }
  // Comparing values too far apart to align still orders them.
  EXPECT_GT(num(kTen38), num("0.000000000000000001"));
  EXPECT_LT(-num(kTen38), num("-0.000000000000000001"));
  EXPECT_EQ(num("1.005").format(2, ','), "1,01");
}
