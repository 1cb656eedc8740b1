// A module started in process on a fresh in-memory ERP database, as the
// host would have it: the host's session holds the connection, the scripted
// host answers for the user.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "module/ApuracaoModule.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "platform/ui/ScriptedHost.h"

namespace apuracao::module::testing {

class ModuleFixture : public ::testing::Test {
 protected:
  void addSessionRow(const std::string& name, const db::Value& value, int order) {
    db::Query insert(hostSession, "INSERT INTO KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:n, :v, :o)");
    insert.setParam("n", name);
    insert.setParam("v", value);
    insert.setParam("o", order);
    insert.execute();
  }
  std::int64_t count(const std::string& sql) {
    db::Query query(hostSession, sql);
    return query.scalar().asInt();
  }
  void setServerClock(const db::DateTime& when) { hostSession.call("KORVA.PKG_KORVA.SET_DATA_HORA_SERVIDOR", {when}); }

  db::Connection hostSession = erp::testing::emptyErpDatabase();
  ui::ScriptedHost host;
  ApuracaoModule module{&host};  // after the session: it goes first
};

}  // namespace apuracao::module::testing
