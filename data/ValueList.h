// The value list: the rows of CLAUSULA_IN under one key, the module's way of
// passing a list of identifiers, codes or dates into SQL statements
// ("... IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = 3)"). The table is
// per session; a window empties and fills a key right before the statements
// that read it.
#pragma once

#include <cstdint>

#include "platform/db/Value.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::data {

void LimpaListaValores(db::Connection& connection, std::int64_t key);

// Adds one value under `key`: numbers go to NUMERO, dates and date-times to
// DATA, texts to CARACTER. Anything else (null, Boolean, large object) raises
// DbError "Tipo de dado inválido!" and inserts nothing.
void InsereListaValores(db::Connection& connection, std::int64_t key, const db::Value& value);

}  // namespace apuracao::data
