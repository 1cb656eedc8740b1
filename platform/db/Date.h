// Calendar dates and date-times of the ERP.
//
// Stored as ISO text ("YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS"), shown and typed as
// "dd/mm/yyyy", written to SPED files as DDMMYYYY. A Date is always a valid
// proleptic Gregorian day; constructors reject anything else.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace apuracao::db {

class Date {
 public:
  Date() = default;  // 1899-12-30, the epoch of day serials; use std::optional for "no date"
  Date(int year, int month, int day);  // throws std::invalid_argument for a day that does not exist

  static std::optional<Date> parseIso(std::string_view text);  // "YYYY-MM-DD" (a time part is ignored)
  static std::optional<Date> parseBr(std::string_view text);   // "dd/mm/yyyy"
  static Date fromSerial(std::int64_t days);                   // days since 1899-12-30
  static Date today();                                         // local clock

  [[nodiscard]] int year() const { return year_; }
  [[nodiscard]] int month() const { return month_; }
  [[nodiscard]] int day() const { return day_; }
  [[nodiscard]] std::int64_t serial() const;

  [[nodiscard]] Date addDays(std::int64_t days) const { return fromSerial(serial() + days); }
  // Same day in another month, clamped to that month's last day (31/01 + 1 month = 28/02 or 29/02).
  [[nodiscard]] Date addMonths(int months) const;
  [[nodiscard]] Date firstOfMonth() const { return {year_, month_, 1}; }
  [[nodiscard]] Date lastOfMonth() const;
  static int daysInMonth(int year, int month);
  static bool isLeapYear(int year);

  [[nodiscard]] std::string iso() const;       // 2024-03-31
  [[nodiscard]] std::string br() const;        // 31/03/2024
  [[nodiscard]] std::string compact() const;   // 31032024

  friend auto operator<=>(const Date&, const Date&) = default;

 private:
  int year_ = 1899;
  int month_ = 12;
  int day_ = 30;
};

class DateTime {
 public:
  DateTime() = default;
  explicit DateTime(Date date, int secondsOfDay = 0);
  DateTime(Date date, int hour, int minute, int second);

  static std::optional<DateTime> parseIso(std::string_view text);  // "YYYY-MM-DD[ HH:MM[:SS]]", 'T' also accepted
  static std::optional<DateTime> parseBr(std::string_view text);   // "dd/mm/yyyy[ hh:mm[:ss]]"
  static DateTime now();                                          // local clock, whole seconds

  [[nodiscard]] const Date& date() const { return date_; }
  [[nodiscard]] int secondsOfDay() const { return seconds_; }
  [[nodiscard]] bool isMidnight() const { return seconds_ == 0; }
  // Seconds since 1899-12-30 00:00:00; differences of two are exact.
  [[nodiscard]] std::int64_t totalSeconds() const { return date_.serial() * 86400 + seconds_; }
  static DateTime fromTotalSeconds(std::int64_t seconds);
  [[nodiscard]] DateTime addSeconds(std::int64_t seconds) const { return fromTotalSeconds(totalSeconds() + seconds); }

  [[nodiscard]] std::string iso() const;  // 2024-03-31 14:05:00
  [[nodiscard]] std::string br() const;   // 31/03/2024 14:05:00

  friend auto operator<=>(const DateTime&, const DateTime&) = default;

 private:
  Date date_;
  int seconds_ = 0;
};

}  // namespace apuracao::db
