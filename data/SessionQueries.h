// Who and when the session is, and the next number of a sequence: the shared
// operations behind every creation and change stamp and every new key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/Date.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::data {

// The session's database user.
std::string UsuarioAtual(db::Connection& connection);

// The session's current company (0 when none is set).
std::int64_t EmpresaAtual(db::Connection& connection);

// The database server's date and time.
db::DateTime DataHoraServidor(db::Connection& connection);

// The next value of a sequence ("KORVA_FIS.SQ_APURACAO_CONTABIL"; blanks
// around the name are ignored). Any failure raises DbError
// "Sequence <trimmed name> não existe!".
std::int64_t ProximoSequencial(db::Connection& connection, std::string_view sequence);

}  // namespace apuracao::data
