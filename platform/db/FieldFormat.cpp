/*
 * Formats numbers and date-times through display patterns, and reads numbers as a user types them.
 * formatNumber picks a section of a ';'-separated pattern (any value, negative, zero) and finds
 * the placeholder run outside quotes. It rounds to the decimals that run allows and writes
 * point-grouped integer digits and comma decimals between the section's literal text.
 * formatDateTime walks the pattern in runs of one letter, ignoring case. parseTypedNumber decides
 * whether points group thousands before handing the text to Decimal::parse.
 */
#include "platform/db/FieldFormat.h"

#include <algorithm>
#include <vector>

namespace apuracao::db {
namespace {

bool isPlaceholder(char c) { return c == '#' || c == '0' || c == ',' || c == '.'; }

// Splits at ';' outside quotes.
std::vector<std::string_view> sections(std::string_view pattern) {
  // Quotes protect a ';'. An empty pattern still yields one empty section, so parts[0] always
  // exists.
  std::vector<std::string_view> parts;
  char quote = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      parts.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(pattern.substr(start));
  return parts;
}

// Quote characters are dropped and their contents kept, so a quoted 'R$ ' writes R$ and a space.
std::string withoutQuotes(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\'' && c != '"') out += c;
  return out;
}

// Position of the first and one past the last placeholder outside quotes.
std::pair<std::size_t, std::size_t> coreBounds(std::string_view section) {
  // first stays npos when the section has no placeholder; formatNumber then writes the section's
  // literal text alone.
  std::size_t first = std::string_view::npos;
  std::size_t last = 0;
  char quote = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (isPlaceholder(c)) {
      if (first == std::string_view::npos) first = i;
      last = i + 1;
    }
  }
  return {first, last};
}

// Puts a point every three digits from the right: '1234567' becomes '1.234.567'.
std::string groupThousands(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

// 7 becomes '07'; values of two or more digits are unchanged.
std::string twoDigits(int v) {
  std::string digits(v < 10 ? 1 : 0, '0');
  return digits.append(std::to_string(v));
}

}  // namespace

std::string formatNumber(const Decimal& value, std::string_view pattern) {
  const auto parts = sections(pattern);
  std::string_view section = parts[0];
  Decimal shown = value;
  bool minus = value.isNegative();
  // A negative section gets the magnitude and no sign, so the pattern supplies it: -5 under
  // '#,##0.00;(#,##0.00)' shows '(5,00)'.
  if (value.isNegative() && parts.size() > 1 && !parts[1].empty()) {
    section = parts[1];
    shown = value.abs();
    minus = false;
  } else if (value.isZero() && parts.size() > 2 && !parts[2].empty()) {
    section = parts[2];
  }
  const auto [first, last] = coreBounds(section);
  if (first == std::string_view::npos) return withoutQuotes(section);

  const std::string_view core = section.substr(first, last - first);
  const std::size_t dot = core.find('.');
  const std::string_view integerPart = core.substr(0, dot);
  const std::string_view decimalPart = dot == std::string_view::npos ? std::string_view() : core.substr(dot + 1);
  const bool thousands = integerPart.find(',') != std::string_view::npos;
  // Each '0' is a digit always written, and each '#' is one written only when needed: '#,##0.0#'
  // keeps at least one integer digit and one to two decimals.
  const auto minInteger = static_cast<std::size_t>(std::count(integerPart.begin(), integerPart.end(), '0'));
  const auto minDecimals = static_cast<std::size_t>(std::count(decimalPart.begin(), decimalPart.end(), '0'));
  const auto maxDecimals = minDecimals + static_cast<std::size_t>(std::count(decimalPart.begin(), decimalPart.end(), '#'));

  // Worked example: 1234.5 under '#,##0.0#' rounds to 1234.50, the surplus trailing zero goes to
  // leave '5', and grouping gives '1.234,5'.
  const Decimal rounded = shown.abs().rounded(static_cast<int>(maxDecimals));
  const std::string plain = rounded.format(static_cast<int>(maxDecimals), '.');
  const std::size_t point = plain.find('.');
  std::string integerDigits = plain.substr(0, point);
  std::string decimals = point == std::string::npos ? std::string() : plain.substr(point + 1);
  while (decimals.size() > minDecimals && decimals.back() == '0') decimals.pop_back();
  // A lone zero integer part is dropped when the pattern has no '0' before the point: 0.5 under
  // '#.##' shows ',5'.
  if (integerDigits == "0" && minInteger == 0) integerDigits.clear();
  if (integerDigits.size() < minInteger) integerDigits.insert(0, minInteger - integerDigits.size(), '0');
  if (thousands) integerDigits = groupThousands(integerDigits);

  std::string out;
  // The sign goes before the prefix text, and only for a nonzero rounded value: -5 under 'R$ 0.00'
  // shows '-R$ 5,00', and -0.001 under '0.00' shows '0,00'.
  if (minus && !rounded.isZero()) out += '-';
  out += withoutQuotes(section.substr(0, first));
  out += integerDigits;
  if (!decimals.empty()) out += ',' + decimals;
  out += withoutQuotes(section.substr(last));
  return out;
}

std::string formatDateTime(const DateTime& value, std::string_view pattern) {
  const Date& d = value.date();
  const int seconds = value.secondsOfDay();
  std::string out;
  bool afterHour = false;
  std::size_t i = 0;
  while (i < pattern.size()) {
    // The lower-casing only groups and matches letters; the default branch copies the pattern's
    // own characters.
    const char c = static_cast<char>(pattern[i] | 0x20);  // ASCII lower case for letters
    // Quoted text is copied without its quotes; an unclosed quote runs to the end of the pattern.
    if (pattern[i] == '\'' || pattern[i] == '"') {
      const std::size_t end = pattern.find(pattern[i], i + 1);
      out += pattern.substr(i + 1, (end == std::string_view::npos ? pattern.size() : end) - i - 1);
      i = end == std::string_view::npos ? pattern.size() : end + 1;
      continue;
    }
    std::size_t run = 1;
    while (i + run < pattern.size() && static_cast<char>(pattern[i + run] | 0x20) == c) ++run;
    const bool twice = run >= 2;
    switch (c) {
      case 'd': out += twice ? twoDigits(d.day()) : std::to_string(d.day()); break;
      case 'm': {
        // An m-run after an h-run means minutes, otherwise months: 'dd/mm hh:mm' gives day/month,
        // then hour:minute. A d, m or y run ends the hour context.
        const int v = afterHour ? seconds / 60 % 60 : d.month();
        out += twice ? twoDigits(v) : std::to_string(v);
        break;
      }
      case 'y': {
        const std::string year = std::to_string(d.year());
        // Fewer than four y's give the last two digits: 2024 shows '24'.
        out += run >= 4 ? year : year.substr(year.size() - 2);
        break;
      }
      case 'h': out += twice ? twoDigits(seconds / 3600) : std::to_string(seconds / 3600); break;
      case 'n': out += twice ? twoDigits(seconds / 60 % 60) : std::to_string(seconds / 60 % 60); break;
      case 's': out += twice ? twoDigits(seconds % 60) : std::to_string(seconds % 60); break;
      default: out.append(pattern.substr(i, run)); break;
    }
    if (c == 'h') afterHour = true;
    else if (c == 'm' || c == 'd' || c == 'y') afterHour = false;
    i += run;
  }
  return out;
}

std::optional<Decimal> parseTypedNumber(std::string_view text, bool wholeNumber) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  const bool hasComma = text.find(',') != std::string_view::npos;
  const auto points = std::count(text.begin(), text.end(), '.');
  const auto lastPoint = text.rfind('.');
  const bool groupOfThree = points == 1 && text.size() - lastPoint == 4 &&
                            std::all_of(text.begin() + static_cast<std::ptrdiff_t>(lastPoint) + 1, text.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
  // Points are group separators when there is a comma ('1.234,56' reads as 1234,56), when there is
  // more than one point ('1.234.567'), or, for a whole number, when one point is followed by
  // exactly three digits ('1.234' gives 1234). Otherwise a single point is the decimal point, so
  // '1.5' stays 1.5.
  const bool pointsGroup = hasComma || points > 1 || (wholeNumber && groupOfThree);
  std::string cleaned;
  for (char c : text)
    if (c != '.' || !pointsGroup) cleaned += c;
  return Decimal::parse(cleaned);
}

}  // namespace apuracao::db
