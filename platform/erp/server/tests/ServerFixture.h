// A fresh in-memory ERP database (schema, reference data, server side) for the
// server-side functions' tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/erp/testing/ErpTestDatabase.h"

namespace apuracao::erp::testing {

class ServerSideTest : public ::testing::Test {
 protected:
  db::Value sql(const std::string& text) {
    db::Query query(connection, text);
    return query.scalar();
  }

  db::Connection connection = emptyErpDatabase();
};

}  // namespace apuracao::erp::testing
