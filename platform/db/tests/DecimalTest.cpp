#include "platform/db/Decimal.h"

#include <gtest/gtest.h>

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
  EXPECT_NE(drift, 100000.0);
}

TEST(Decimal, RoundsHalfAwayFromZero) {
  EXPECT_EQ(Decimal::fromText("2.345").rounded(2).toString(), "2.35");
  EXPECT_EQ(Decimal::fromText("-2.345").rounded(2).toString(), "-2.35");
  EXPECT_EQ(Decimal::fromText("2.344").rounded(2).toString(), "2.34");
  EXPECT_EQ(Decimal::fromText("-0.004").rounded(2).format(2), "0.00");
  EXPECT_EQ(Decimal(10).dividedBy(Decimal(3), 2).toString(), "3.33");
  EXPECT_EQ(Decimal(-20).dividedBy(Decimal(3), 0).toString(), "-7");
  EXPECT_THROW((void)Decimal(1).dividedBy(Decimal(), 2), std::domain_error);
}

TEST(Decimal, ComparesByValueAndFormats) {
  EXPECT_EQ(Decimal::fromText("1.50"), Decimal::fromText("1.5"));
  EXPECT_LT(Decimal::fromText("-1.5"), Decimal::fromText("-1.49"));
  EXPECT_EQ(Decimal::fromText("1234.5").format(2, ','), "1234,50");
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
  EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2).toString(), "0.3") << "read to 15 significant digits";
  EXPECT_EQ(Decimal::fromDouble(1.0 / 3.0).toString(), "0.333333333333333");
  EXPECT_EQ(Decimal::fromDouble(1e20).toString(), "100000000000000000000");
  EXPECT_EQ(Decimal::fromDouble(1.5e-7).toString(), "0.00000015");
}
