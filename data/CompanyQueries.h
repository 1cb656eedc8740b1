// Shared look-ups of companies: the name shown in captions, the current
// company's logo, and the head company of a branch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/Value.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::data {

// "<Todas>" for a code ≤ 0 (without touching the database); otherwise the
// company's RAZAO_SOCIAL in upper case, or an empty text when it does not exist.
std::string NomeEmpresa(db::Connection& connection, std::int64_t company);

// The current company's LOGOTIPO; nothing when there is no row, no picture,
// or the look-up fails for any reason (the caller simply shows no logo).
std::optional<db::Blob> LogotipoEmpresa(db::Connection& connection);

// The head company of a branch company; the company itself when it is a head
// company; 0 when the code is neither.
std::int64_t EmpresaDaFilial(db::Connection& connection, std::int64_t company);

}  // namespace apuracao::data
