/*
 * Makes matching writes fail on either engine. On PostgreSQL it creates a plpgsql function and a
 * BEFORE row trigger that calls it. On SQLite it creates a single temporary trigger that carries
 * the condition in its WHEN clause.
 */
#include "platform/erp/testing/RefusedWrite.h"

#include "platform/db/Connection.h"

namespace apuracao::erp::testing {

void refuseWrite(db::Connection& connection, const std::string& table, const std::string& event,
                 const std::string& condition, const std::string& message) {
  const std::string name = "REFUSE_" + event + "_" + table;
  // A BEFORE row trigger on PostgreSQL must return the row to let the write proceed, and a DELETE
  // has only OLD; NEW is null there, and returning null would silently skip the delete.
  const std::string row = event == "DELETE" ? "OLD" : "NEW";
  if (connection.isPostgresql()) {
    connection.execute("CREATE FUNCTION " + name + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF " + condition +
                       " THEN RAISE EXCEPTION '" + message + "'; END IF; RETURN " + row + "; END $$");
    connection.execute("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table +
                       " FOR EACH ROW EXECUTE FUNCTION " + name + "()");
  } else {
    connection.execute("CREATE TEMP TRIGGER " + name + " BEFORE " + event + " ON " + table + " WHEN " + condition +
                       " BEGIN SELECT RAISE(ABORT, '" + message + "'); END");
  }
}

}  // namespace apuracao::erp::testing
