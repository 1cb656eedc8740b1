// ERP databases for tests of every layer: schema, reference data and the
// server side installed, optionally with a small demo company.
//
// The engine is the test run's: SQLite in memory by default; PostgreSQL when
// APURACAO_TEST_ENGINE=postgresql, on the server APURACAO_TEST_POSTGRESQL names
// (a libpq connection string of a user that may create databases). Each test
// database is copied from a template built once per server and dropped when
// its connection closes, so a fresh database costs a millisecond on SQLite and
// a file copy on PostgreSQL.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/db/Connection.h"

namespace apuracao::erp::testing {

// A fresh database with the schema and reference data, and no company.
db::Connection emptyErpDatabase();
// The tiny company: the demo company (head office 1, branches 2 and 3, affiliate
// 4, chart of accounts, histories, cost centres, fiscal years, assessment 1 of
// `kTinyYear` closed and assessment 2 of the next year open) with only a few
// dozen entries in the year and neither consolidated bookkeeping nor LALUR and LACS rows.
inline constexpr int kTinyYear = 2024;
inline constexpr std::int64_t kTinyCompany = 1;
db::Connection erpDatabaseWithTinyCompany();

// The demo company as `apuracao init-db --demo` makes it (DemoOptions{}): a year
// of some 20,000 entries, consolidation, LALUR and LACS books. On PostgreSQL it
// is copied from a template built once per server, so a test pays for a copy
// rather than for the demo.
struct DemoDatabase {
  db::Connection connection;
  std::int64_t company = 0;           // the head office
  std::int64_t closedAssessment = 0;  // its closed year
};
DemoDatabase erpDatabaseWithDemoCompany();

// A second connection to the database `connection` is on (PostgreSQL only: an
// in-memory SQLite database has no second connection), with the server side
// installed; it does not drop the database when closed.
db::Connection secondConnection(db::Connection& connection);

// Two sessions on one database that holds what `connection` holds, as two users
// of a shared installation have: on PostgreSQL the same database; on SQLite a
// copy in `folder` opened twice (a database in memory has one session only).
// Session values (user, fixed server clock) are not carried over.
struct SharedSessions {
  db::Connection first;
  db::Connection second;
};
SharedSessions sharedSessions(db::Connection connection, const std::filesystem::path& folder);

// Whether this test run works on PostgreSQL.
bool onPostgresql();

// An empty PostgreSQL database, without the ERP schema, for tests that create
// one; dropped when destroyed. Throws when the run is not on PostgreSQL.
class EmptyServerDatabase {
 public:
  EmptyServerDatabase();
  ~EmptyServerDatabase();
  EmptyServerDatabase(const EmptyServerDatabase&) = delete;
  EmptyServerDatabase& operator=(const EmptyServerDatabase&) = delete;
  // The connection string that names it.
  [[nodiscard]] const std::string& target() const { return target_; }

 private:
  std::string name_;
  std::string target_;
};

}  // namespace apuracao::erp::testing
