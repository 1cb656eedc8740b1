// The companies of the list window's company box (`Q_Empresa`) and the head
// company the window opens on.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/db/SqlLines.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::assessment {

// Companies the session may see, without the non-affiliated branches of
// another company: CODIGO_EMPRESA, RAZAO_SOCIAL "(05) name" and CGC, the
// formatted document " / " the formatted state registration; by RAZAO_SOCIAL.
db::SqlLines companyListQuery();

// The head company of the session's company: the company a non-affiliated
// branch row names for it, else the company itself; nothing when neither exists.
std::optional<std::int64_t> headCompanyOf(db::Connection& connection, std::int64_t company);

}  // namespace apuracao::assessment
