// In-memory ERP databases for tests of every layer: schema, reference data and
// the server side installed, optionally with a small demo company. The schema
// and reference data are built once per test program and copied into each new
// database, so a fresh database costs about a millisecond.
#pragma once

#include <cstdint>

#include "platform/db/Connection.h"

namespace apuracao::erp::testing {

// A fresh database with the schema and reference data, and no company.
db::Connection emptyErpDatabase();

// The tiny company: the demo company (head office 1, branches 2 and 3, affiliate
// 4, chart of accounts, histories, cost centres, fiscal years, assessment 1 of
// `kTinyYear` closed and assessment 2 of the next year open) with only a few
// dozen entries in the year.
inline constexpr int kTinyYear = 2024;
inline constexpr std::int64_t kTinyCompany = 1;
db::Connection erpDatabaseWithTinyCompany();

}  // namespace apuracao::erp::testing
