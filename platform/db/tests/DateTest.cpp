/*
 * Checks Date and DateTime parsing in the day/month/year form and the ISO form, their formatting,
 * and calendar arithmetic; parsers return empty for impossible input and the constructor throws.
 */
#include "platform/db/Date.h"

#include <gtest/gtest.h>

using apuracao::db::Date;
using apuracao::db::DateTime;

TEST(Date, ParsesAndFormatsTheThreeForms) {
  auto d = Date::parseBr("29/02/2024");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->iso(), "2024-02-29");
  EXPECT_EQ(d->compact(), "29022024");
  EXPECT_EQ(Date::parseIso("2024-02-29")->br(), "29/02/2024");
  // Each text is refused by both parsers: 2023 has no February 29, April has 30 days, day and
  // month need two digits, day 0 and month 13 do not exist.
  for (const char* bad : {"29/02/2023", "31/04/2024", "1/1/2024", "00/01/2024", "2024-13-01", ""}) {
    EXPECT_FALSE(Date::parseBr(bad)) << bad;
    EXPECT_FALSE(Date::parseIso(bad)) << bad;
  }
  EXPECT_THROW(Date(2023, 2, 29), std::invalid_argument);
}

TEST(Date, ArithmeticAcrossMonthsYearsAndTheSerialEpoch) {
  // Adding months clamps to the target month's last day: January 31 plus one gives February 29 in
  // 2024 and February 28 in 2023.
  EXPECT_EQ(Date(2024, 1, 31).addMonths(1), Date(2024, 2, 29));
  EXPECT_EQ(Date(2023, 1, 31).addMonths(1), Date(2023, 2, 28));
  EXPECT_EQ(Date(2024, 11, 15).addMonths(3), Date(2025, 2, 15));
  EXPECT_EQ(Date(2024, 3, 1).addMonths(-3), Date(2023, 12, 1));
  EXPECT_EQ(Date(2024, 12, 31).addDays(1), Date(2025, 1, 1));
  // Serials count days from 1899-12-30, so 2000-01-01 is day 36526.
  EXPECT_EQ(Date(1899, 12, 30).serial(), 0);
  EXPECT_EQ(Date(2000, 1, 1).serial(), 36526);
  EXPECT_EQ(Date::fromSerial(Date(2024, 7, 4).serial()), Date(2024, 7, 4));
  EXPECT_EQ(Date(2024, 2, 10).lastOfMonth(), Date(2024, 2, 29));
}

TEST(DateTime, ParsesWithAndWithoutTimeAndDiffersExactly) {
  auto a = DateTime::parseIso("2024-05-01 10:00:00");
  auto b = DateTime::parseBr("01/05/2024 13:00");
  ASSERT_TRUE(a && b);
  // The br form accepts a time without seconds; 13:00 minus 10:00 on the same day is 10800
  // seconds.
  EXPECT_EQ(b->totalSeconds() - a->totalSeconds(), 3 * 3600);
  EXPECT_TRUE(DateTime::parseIso("2024-05-01")->isMidnight());
  EXPECT_FALSE(DateTime::parseIso("2024-05-01 25:00:00"));
  EXPECT_EQ(a->addSeconds(14 * 3600).iso(), "2024-05-02 00:00:00");
}
