// Text forms of the values that SPED fields carry.
//
// The general number form is the one every numeric query column takes on its
// way to a field: shortest form with at most 15 significant digits (rounded
// half away from zero), decimal comma, no thousands separator, no trailing
// zeros. Where the general floating-point form it comes from would switch to
// scientific notation (more than 15 integer digits, or below 0.0001), no SPED
// field can carry the value: that is an error naming it, never "1E26" in a file.
//
// The fixed forms are what a record asks for explicitly: dates as DDMMYYYY,
// amounts with two decimals, percentages with four, and absolute amounts beside
// a debit/credit indicator. All of them round half away from zero.
#pragma once

#include <string>
#include <string_view>

#include "platform/db/Date.h"
#include "platform/db/Decimal.h"
#include "platform/db/Value.h"

namespace apuracao::sped {

// 1500 → "1500", 1500.5 → "1500,5", 0 → "0", -0.5 → "-0,5". Throws
// std::range_error for a value the form cannot hold.
std::string generalNumber(const db::Decimal& value);
// The same, appended to `out` (the line writer's hot path).
void appendGeneralNumber(std::string& out, const db::Decimal& value);

// A query column as field text: null → empty, integers plainly, decimals in the
// general form, text as stored (no escaping), dates and date-times as the query
// reads them ("dd/mm/yyyy", with the time when not midnight), Booleans "True"/"False".
std::string fieldText(const db::Value& value);

// 31122024. A null value gives an empty field.
std::string spedDate(const db::Date& date);
void appendCompactDate(std::string& out, const db::Date& date);
std::string spedDate(const db::Value& value);

// Exactly two decimals with a comma: 1234.5 → "1234,50", -0.005 → "-0,01".
std::string amount(const db::Decimal& value);
// Exactly four decimals with a comma: 15 → "15,0000".
std::string percentage(const db::Decimal& value);
// Absolute value with two decimals, for the field beside a D/C indicator.
std::string absoluteAmount(const db::Decimal& signedValue);
// "C" below zero, otherwise "D" (balances are debits minus credits).
std::string_view debitCredit(const db::Decimal& signedValue);

// A code the layout sizes exactly (N 004: "0001"), zeros in front; a longer
// number as it is. Null gives an empty field.
std::string zeroPadded(const db::Value& code, std::size_t digits);

// A text value made safe for a field: the separator "|", line breaks and the
// other control characters each become a blank, so no stored text can end a
// field or a line early, or forge a record.
std::string cleanedText(std::string_view text);
// Whether cleanedText would change the text.
bool needsCleaning(std::string_view text);
// Appends the Windows-1252 bytes of cleanedText(utf8) to `out` in one pass
// (the line writer's hot path).
void appendCleanedWindows1252(std::string& out, std::string_view utf8);

// Leading and trailing blanks and control characters removed (the ECF's trim).
std::string_view trimmed(std::string_view text);

}  // namespace apuracao::sped
