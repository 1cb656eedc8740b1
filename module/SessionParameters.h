// The host's session parameters: the rows of KORVA_SESSION whose NAME starts
// with the marker "*BDE*", handed over once (DBSync reads and deletes them).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace apuracao::db {
class Connection;
}

namespace apuracao::module {

inline constexpr std::string_view kSessionMarker = "*BDE*";

// The marked rows in N_VALUE order as lines NAME=VALUE, every occurrence of
// the marker taken out of NAME (a null C_VALUE gives an empty value); the rows
// read are deleted, so each set is consumed once. The marker is matched with
// its letter case, as the host writes it.
std::vector<std::string> consumeSessionParameters(db::Connection& connection);

// The interface language a "LANGUAGE" parameter selects: its whole number, or
// 1 (Portuguese) when the parameter is missing or not a number.
int languageOf(const std::optional<std::string>& parameter);

}  // namespace apuracao::module
