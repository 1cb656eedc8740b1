/*
 * Converts between calendar dates, day serials counted from 1899-12-30, ISO and dd/mm/yyyy text,
 * and date-times held as a Date plus seconds into the day. Serials go through the days-from-civil
 * and civil-from-days formulas shifted by kSerialEpochFromUnix, so addDays and
 * DateTime::addSeconds reduce to integer arithmetic. Parsers read fixed-width digit fields with
 * readNumber and return std::nullopt on any mismatch, while constructors throw for a day or time
 * that does not exist. Output pads numbers with snprintf to two or four digits.
 */
#include "platform/db/Date.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace apuracao::db {
namespace {

// Days from 1970-01-01 for a civil date (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // is the last day of its year.
  y -= m <= 2;
  // Rounds the era down for negative years, so every year of era falls in 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of a year that starts on 1 March: March 1 gives 0, and February 1 (m=2, so 11) gives
  // (1683+2)/5 = 337.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t kSerialEpochFromUnix = 25569;  // 1970-01-01 is day 25569 after 1899-12-30

// Reads exactly width digits starting at pos. It fails, leaving out unchanged, when the text is
// too short or any character is not a digit, so signs and blanks are rejected.
bool readNumber(std::string_view text, std::size_t pos, std::size_t width, int& out) {
  if (pos + width > text.size()) return false;
  int value = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  return true;
}

bool validDay(int y, int m, int d) { return m >= 1 && m <= 12 && d >= 1 && d <= Date::daysInMonth(y, m); }

// "HH:MM[:SS]" at pos, or nothing at all.
std::optional<int> parseTime(std::string_view text, std::size_t pos) {
  // No text after the date means midnight.
  if (pos >= text.size()) return 0;
  if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
  int h = 0, mi = 0, s = 0;
  // Hour at pos+1, colon at pos+3, minutes at pos+4; for example " 14:05" gives 14*3600 + 5*60 =
  // 50700.
  if (!readNumber(text, pos + 1, 2, h) || text.size() < pos + 6 || text[pos + 3] != ':' ||
      !readNumber(text, pos + 4, 2, mi))
    return std::nullopt;
  std::size_t end = pos + 6;
  if (text.size() > end) {
    if (text[end] != ':' || !readNumber(text, end + 1, 2, s)) return std::nullopt;
    end += 3;
    // After a dot, everything up to the end is skipped without being read.
    if (text.size() > end && text[end] == '.') end = text.size();  // fractions of a second are dropped
  }
  // Any text left over fails the parse, and 24:00 or :60 are rejected.
  if (end != text.size() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return h * 3600 + mi * 60 + s;
}

std::string twoDigits(int v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", v);
  return buffer;
}

std::string fourDigits(int v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d", v);
  return buffer;
}

}  // namespace

Date::Date(int year, int month, int day) : year_(year), month_(month), day_(day) {
  if (!validDay(year, month, day))
    throw std::invalid_argument("invalid date " + fourDigits(year) + "-" + twoDigits(month) + "-" + twoDigits(day));
}

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool Date::isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int Date::daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month out of range yields 0 days, so no day can be valid in it.
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<Date> Date::parseIso(std::string_view text) {
  int y = 0, m = 0, d = 0;
  if (!readNumber(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !readNumber(text, 5, 2, m) ||
      text[7] != '-' || !readNumber(text, 8, 2, d) || !validDay(y, m, d))
    return std::nullopt;
  // Only the separator after the date is checked; the rest is left to the callers.
  if (text.size() > 10 && text[10] != ' ' && text[10] != 'T') return std::nullopt;
  return Date(y, m, d);
}

std::optional<Date> Date::parseBr(std::string_view text) {
  int y = 0, m = 0, d = 0;
  // Requires exactly 10 characters, so "1/3/2024" and trailing text fail.
  if (text.size() != 10 || !readNumber(text, 0, 2, d) || text[2] != '/' || !readNumber(text, 3, 2, m) ||
      text[5] != '/' || !readNumber(text, 6, 4, y) || !validDay(y, m, d))
    return std::nullopt;
  return Date(y, m, d);
}

// The inverse of serial(): 0 gives 1899-12-30 and 25569 gives 1970-01-01.
Date Date::fromSerial(std::int64_t days) {
  // civil_from_days, shifted from the Unix epoch.
  std::int64_t z = days - kSerialEpochFromUnix + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // Months shifted from March put January and February in the next civil year.
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

std::int64_t Date::serial() const {
  return daysFromCivil(year_, static_cast<unsigned>(month_), static_cast<unsigned>(day_)) + kSerialEpochFromUnix;
}

Date Date::today() { return DateTime::now().date(); }

// Counting months from year 0 makes the year carry a plain division: 2024-01-31 plus 1 gives index
// 24289, so 2024, month 2, day min(31, 29) = 29.
Date Date::addMonths(int months) const {
  int index = year_ * 12 + (month_ - 1) + months;
  int y = index / 12;
  int m = index % 12 + 1;
  int d = std::min(day_, daysInMonth(y, m));
  return {y, m, d};
}

Date Date::lastOfMonth() const { return {year_, month_, daysInMonth(year_, month_)}; }

std::string Date::iso() const { return fourDigits(year_) + "-" + twoDigits(month_) + "-" + twoDigits(day_); }
std::string Date::br() const { return twoDigits(day_) + "/" + twoDigits(month_) + "/" + fourDigits(year_); }
std::string Date::compact() const { return twoDigits(day_) + twoDigits(month_) + fourDigits(year_); }

DateTime::DateTime(Date date, int secondsOfDay) : date_(date), seconds_(secondsOfDay) {
  if (secondsOfDay < 0 || secondsOfDay >= 86400) throw std::invalid_argument("invalid time of day");
}

DateTime::DateTime(Date date, int hour, int minute, int second)
    : DateTime(date, hour * 3600 + minute * 60 + second) {}

std::optional<DateTime> DateTime::parseIso(std::string_view text) {
  // Date::parseIso sees at most 10 characters, and parseTime checks the rest from offset 10.
  auto date = Date::parseIso(text.substr(0, std::min<std::size_t>(10, text.size())));
  if (!date) return std::nullopt;
  auto seconds = parseTime(text, 10);
  if (!seconds) return std::nullopt;
  return DateTime(*date, *seconds);
}

std::optional<DateTime> DateTime::parseBr(std::string_view text) {
  auto date = Date::parseBr(text.substr(0, std::min<std::size_t>(10, text.size())));
  if (!date) return std::nullopt;
  auto seconds = parseTime(text, 10);
  // parseTime accepts 'T', but this format allows only a space.
  if (!seconds || (text.size() > 10 && text[10] == 'T')) return std::nullopt;
  return DateTime(*date, *seconds);
}

DateTime DateTime::now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's struct rather than a shared one.
  localtime_r(&t, &local);
  return {Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday), local.tm_hour, local.tm_min,
          std::min(local.tm_sec, 59)};
}

DateTime DateTime::fromTotalSeconds(std::int64_t seconds) {
  // Floor division keeps the time of day in 0..86399: -1 second gives day -1 and 86399, that is
  // 1899-12-29 23:59:59.
  std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  return DateTime(Date::fromSerial(days), static_cast<int>(seconds - days * 86400));
}

std::string DateTime::iso() const {
  // 50700 seconds prints as 14:05:00.
  return date_.iso() + " " + twoDigits(seconds_ / 3600) + ":" + twoDigits(seconds_ / 60 % 60) + ":" +
         twoDigits(seconds_ % 60);
}

std::string DateTime::br() const {
  return date_.br() + " " + twoDigits(seconds_ / 3600) + ":" + twoDigits(seconds_ / 60 % 60) + ":" +
         twoDigits(seconds_ % 60);
}

}  // namespace apuracao::db
