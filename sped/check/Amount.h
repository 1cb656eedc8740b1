// Exact amounts of SPED number fields ("1234,56") for the balance identities:
// a fixed-point integer of millionths, wide enough for any 19-digit field and
// the sums of millions of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace apuracao::sped::check {

__extension__ using Amount = __int128;

// Digits with at most one decimal comma and at most six decimals; none otherwise.
std::optional<Amount> parseAmount(std::string_view text);
// The amount with a decimal comma, its decimals trimmed to those it needs (at least two).
std::string amountText(Amount value);
// The amount signed by its indicator: "C" (credit) negative, anything else positive.
inline Amount signedBy(Amount value, std::string_view indicator) { return indicator == "C" ? -value : value; }

}  // namespace apuracao::sped::check
