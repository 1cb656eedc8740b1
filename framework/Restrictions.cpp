/*
 * Reads the session user's three restrictions with one query to the server's functions.
 */
#include "framework/Restrictions.h"

#include "platform/db/Query.h"

namespace apuracao::framework {

Restrictions readRestrictions(db::Connection& connection) {
  db::Query query(connection,
                  "SELECT COALESCE(GET_NO_INSERT(),0) NO_INSERT, COALESCE(GET_NO_UPDATE(),0) NO_UPDATE, "
                  "COALESCE(GET_NO_DELETE(),0) NO_DELETE from DUAL");
  query.open();
  Restrictions result;
  // With no row every restriction stays false; each is true only for an answer of exactly 1, and
  // COALESCE turns a null into 0.
  if (!query.eof()) {
    result.noInsert = query.field("NO_INSERT").asInt() == 1;
    result.noUpdate = query.field("NO_UPDATE").asInt() == 1;
    result.noDelete = query.field("NO_DELETE").asInt() == 1;
  }
  return result;
}

}  // namespace apuracao::framework
