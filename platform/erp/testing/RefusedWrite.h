// A write the engine refuses, for tests of all-or-nothing work: a trigger that
// raises `message` before each `event` ("INSERT", "UPDATE", "DELETE") on
// `table` whose row meets `condition` (SQL over NEW or OLD; "1 = 1" for every
// row), written for the test run's engine.
#pragma once

#include <string>

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp::testing {

void refuseWrite(db::Connection& connection, const std::string& table, const std::string& event,
                 const std::string& condition, const std::string& message);

}  // namespace apuracao::erp::testing
