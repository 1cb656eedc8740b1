/*
 * Checks the text forms of SPED fields by comparing each function's output with literal expected
 * strings. It covers the general number form with a decimal comma and at most 15 significant
 * digits, character cleaning and Windows-1252 encoding, the text of query values, and the fixed
 * forms of dates, amounts, percentages and the debit/credit flag. The appending variants are
 * checked against the returning ones, so the two paths must give the same bytes.
 */
#include "sped/SpedFormat.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "sped/SpedWriter.h"
#include "sped/Windows1252.h"

using apuracao::db::Date;
using apuracao::db::DateTime;
using apuracao::db::Decimal;
using apuracao::db::Value;
namespace sped = apuracao::sped;

TEST(SpedFormat, GeneralNumberForm) {
  struct Case {
    const char* value;
    const char* expected;
  } cases[] = {
      {"1500", "1500"},
      {"1500.5", "1500,5"},
      {"1234.50", "1234,5"},
      {"0", "0"},
      {"0.00", "0"},
      {"-0.5", "-0,5"},
      {"-1234567.89", "-1234567,89"},
      {"100000", "100000"},
      // 15 significant digits, rounded half away from zero
      {"123456789012.345", "123456789012,345"},
      {"123456789012.3456", "123456789012,346"},
      {"-123456789012.3455", "-123456789012,346"},
      {"0.1234567890123454", "0,123456789012345"},
      {"999999999999999", "999999999999999"},
      {"99999999.99999999", "100000000"},
      {"0.0001", "0,0001"},
      {"-0.00012", "-0,00012"},
  };
  std::string appended;
  for (const auto& c : cases) {
    // Trailing fractional zeros are dropped, so "1234.50" gives "1234,5". "99999999.99999999" has
    // 16 significant digits; rounding to 15 carries all the way up, giving "100000000" with no
    // comma.
    EXPECT_EQ(sped::generalNumber(Decimal::fromText(c.value)), c.expected) << c.value;
    // appendGeneralNumber adds to what the string already holds, so the buffer is emptied before
    // each case or earlier outputs would remain in front.
    appended.clear();
    sped::appendGeneralNumber(appended, Decimal::fromText(c.value));
    EXPECT_EQ(appended, c.expected) << c.value;
  }
  // Where the general form would turn scientific no field can hold the value.
  for (const char* value : {"999999999999999.5", "1234567890123456", "-1000000000000000000000000", "0.00001",
                            "-0.0000125", "0.000000000000000001"}) {
    // "999999999999999.5" rounds up to sixteen integer digits, and "0.00001" is one place below
    // "0.0001", which passes; both sit just past the edge. The second call appends to a leftover
    // buffer and must still throw.
    EXPECT_THROW(static_cast<void>(sped::generalNumber(Decimal::fromText(value))), std::range_error) << value;
    EXPECT_THROW(sped::appendGeneralNumber(appended, Decimal::fromText(value)), std::range_error) << value;
  }
}

// The writer's one pass over a field gives what cleaning and then encoding give.
TEST(SpedFormat, CleaningAndEncodingInOnePass) {
  // The inputs mix separators and control bytes, accented and typographic characters, an emoji,
  // byte sequences that are not complete UTF-8, and a NUL that is passed with an explicit length
  // because a plain literal would end at it.
  const std::string_view texts[] = {
      "", "plain", "a|b\r\nc\td\x01\x7f", "Metalúrgica Serra — Ltda € œ", "\xC3", "\xC3\n", "\xC3|a",
      "\xE2\x82", "ok\xFF\xFE|", std::string_view("x\0y", 3), "\xF0\x9F\x98\x80 emoji", "\xC3\xA7\x7f\xC3\xA3o",
  };
  for (std::string_view text : texts) {
    // Both strings start with a bar, so the one-pass append must add after existing content rather
    // than replace it.
    std::string once = "|";
    sped::appendCleanedWindows1252(once, text);
    std::string twoSteps = "|";
    twoSteps += sped::toWindows1252(sped::cleanedText(text));
    EXPECT_EQ(once, twoSteps) << text;
  }
}

TEST(SpedFormat, CleanedTextHasNoSeparatorOrControlCharacter) {
  // Each bar, CR, LF, tab and control byte becomes exactly one blank, so "\r\n" turns into two
  // blanks and the length stays the same.
  EXPECT_EQ(sped::cleanedText("a|b\r\nc\td\x01\x7f"), "a b  c d  ");
  EXPECT_EQ(sped::cleanedText(std::string_view("x\0y", 3)), "x y");
  EXPECT_EQ(sped::cleanedText("Metalúrgica Serra — Ltda"), "Metalúrgica Serra — Ltda");  // UTF-8 untouched
  // Accented letters alone do not call for cleaning; a bar does.
  EXPECT_FALSE(sped::needsCleaning("Metalúrgica"));
  EXPECT_TRUE(sped::needsCleaning("|9999|"));
}

TEST(SpedFormat, FieldTextOfQueryValues) {
  EXPECT_EQ(sped::fieldText(Value()), "");
  EXPECT_EQ(sped::fieldText(Value(std::int64_t{1234567890123456789})), "1234567890123456789");
  EXPECT_EQ(sped::fieldText(Value(Decimal::fromText("1234.5"))), "1234,5");
  EXPECT_EQ(sped::fieldText(Value("a|b  ")), "a|b  ");  // text as stored, no escaping
  // fieldText writes a date as day/month/year with zero padding, while spedDate below writes
  // DDMMYYYY with no separators.
  EXPECT_EQ(sped::fieldText(Value(Date(2024, 3, 5))), "05/03/2024");
  EXPECT_EQ(sped::fieldText(Value(DateTime(Date(2024, 3, 5), 14, 5, 0))), "05/03/2024 14:05:00");
}

TEST(SpedFormat, FixedForms) {
  EXPECT_EQ(sped::spedDate(Date(2024, 12, 31)), "31122024");
  EXPECT_EQ(sped::spedDate(Value(Date(2014, 1, 2))), "02012014");
  EXPECT_EQ(sped::spedDate(Value()), "");
  EXPECT_EQ(sped::amount(Decimal::fromText("1234.5")), "1234,50");
  // Amounts round half away from zero to two decimals: -0.005 gives "-0,01", but -0.004 rounds to
  // zero and prints unsigned.
  EXPECT_EQ(sped::amount(Decimal::fromText("-0.005")), "-0,01");
  EXPECT_EQ(sped::amount(Decimal::fromText("-0.004")), "0,00");
  EXPECT_EQ(sped::amount(Decimal(0)), "0,00");
  EXPECT_EQ(sped::percentage(Decimal(15)), "15,0000");
  // Percentages keep four decimals: 33.33335 rounds half up to 33,3334.
  EXPECT_EQ(sped::percentage(Decimal::fromText("33.33335")), "33,3334");
  // The sign is dropped and the value rounded: 700.125 gives "700,13".
  EXPECT_EQ(sped::absoluteAmount(Decimal::fromText("-700.125")), "700,13");
  EXPECT_EQ(sped::debitCredit(Decimal::fromText("-700")), "C");
  // Zero counts as a debit; only a negative value gives "C".
  EXPECT_EQ(sped::debitCredit(Decimal(0)), "D");
  EXPECT_EQ(sped::debitCredit(Decimal(5)), "D");
}
