// How a field's value is shown and read back as the user types it.
//
// Display formats are the pattern strings the screens carry: numbers as
// "#,##0.00" (',' groups thousands, '.' starts the decimals, '0' a digit always
// written, '#' a digit written when significant; up to three sections
// "positive;negative;zero"; text around the digits is kept, quotes dropped) and
// dates as "dd/mm/yyyy hh:nn:ss". Output uses the Brazilian separators: '.'
// between thousands, ',' before the decimals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Date.h"
#include "platform/db/Decimal.h"

namespace apuracao::db {

std::string formatNumber(const Decimal& value, std::string_view pattern);

// Tokens d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss ("mm" right after an hour means minutes);
// any other character, or text in quotes, is copied.
std::string formatDateTime(const DateTime& value, std::string_view pattern);

// A number as typed: "1.234,56", "1234,56", "1234.56", "-7". With a comma present
// the points are thousands separators; several points alone are thousands
// separators; a single point alone is the decimal point (text written by code),
// except for a whole number whose point is followed by exactly three digits
// ("1.000" typed into an integer field is a thousand).
std::optional<Decimal> parseTypedNumber(std::string_view text, bool wholeNumber = false);

}  // namespace apuracao::db
