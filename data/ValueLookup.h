// `BuscaValor`: one value of one row looked up by key, for the many small
// look-ups of the screens ("the description of this code").
#pragma once

#include <string_view>

#include "platform/db/Value.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::data {

// SELECT column FROM table WHERE keyColumn = key [AND (condition)]: the first
// column of the first row, null when there is none. Table and column names are
// constants of the calling code and must be plain identifiers (DbError
// otherwise); `condition` is a constant SQL condition of the calling code, may
// be empty, and must never carry user input. The key is bound as a parameter.
db::Value BuscaValor(db::Connection& connection, std::string_view table, std::string_view column,
                     std::string_view keyColumn, const db::Value& key, std::string_view condition = {});

}  // namespace apuracao::data
