// Fault injection for tests: a countdown over the statements a db::Connection
// runs (execute() and every Query), failing the Nth with a DbError before the
// engine sees it, as a full disk or a lost lock would. sweepStatementFaults
// fails statement 1, then 2, ... of an operation until it runs through without
// reaching N, checking after each failure that nothing was half written.
//
// Statements that platform/erp runs on the raw handle (the server side's own
// session table, the demo data's bulk inserts) are not counted.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace apuracao::db::testing {

// What counts as a step: every statement, or a run of the same statement repeated
// (a prepared insert over many rows fails the same way at any of them; this keeps
// a sweep over loading thousands of rows to a few dozen runs).
enum class Steps { EveryStatement, RepeatsOnce };

class StatementCountdown {
 public:
  explicit StatementCountdown(int failAt, Steps steps = Steps::EveryStatement) : left_(failAt), steps_(steps) {}
  StatementCountdown(const StatementCountdown&) = delete;
  StatementCountdown& operator=(const StatementCountdown&) = delete;

  // The hook to give a connection (Connection::setStatementHook); it refers to this countdown.
  [[nodiscard]] Connection::StatementHook hook() {
    return [this](std::string_view sql) {
      if (steps_ == Steps::RepeatsOnce) {
        if (sql == previous_) return;
        previous_ = sql;
      }
      if (--left_ != 0) return;
      failed_ = std::string(sql);
      throw DbError("injected fault: disk I/O error at \"" + *failed_ + "\"", SQLITE_IOERR);
    };
  }
  [[nodiscard]] bool fired() const { return failed_.has_value(); }
  [[nodiscard]] const std::string& failedStatement() const { return *failed_; }

 private:
  int left_;
  Steps steps_;
  std::string previous_;
  std::optional<std::string> failed_;
};

// Arms a countdown on a connection for a scope.
class ArmedCountdown {
 public:
  ArmedCountdown(Connection& connection, StatementCountdown& countdown) : connection_(connection) {
    connection_.setStatementHook(countdown.hook());
  }
  ~ArmedCountdown() { connection_.setStatementHook(nullptr); }
  ArmedCountdown(const ArmedCountdown&) = delete;
  ArmedCountdown& operator=(const ArmedCountdown&) = delete;

 private:
  Connection& connection_;
};

// No transaction is left open and the engine finds the database sound: SQLite's
// integrity check says "ok"; a server checks its own pages, so there the
// connection must just still answer.
inline ::testing::AssertionResult isHealthy(Connection& connection) {
  if (connection.inTransaction()) return ::testing::AssertionFailure() << "a transaction is left open";
  Query check(connection, connection.isPostgresql() ? "SELECT 'ok' FROM DUAL" : "PRAGMA integrity_check");
  const std::string verdict = check.scalar().asText();
  if (verdict != "ok") return ::testing::AssertionFailure() << "integrity_check: " << verdict;
  return ::testing::AssertionSuccess();
}

// Runs `attempt` with statement N failing, N = 1, 2, ..., until a run finishes
// without reaching N; after each failed run, `afterFailure` checks what is left.
// The failure must come out of `attempt` (a swallowed one is reported); any
// other exception is a fault of the code under test and ends the sweep.
// Returns how many steps the undisturbed run took.
inline int sweepStatementFaults(const std::function<void(StatementCountdown&)>& attempt,
                                const std::function<void(const StatementCountdown&)>& afterFailure,
                                Steps steps = Steps::EveryStatement, int limit = 100000) {
  for (int n = 1; n <= limit; ++n) {
    SCOPED_TRACE("step " + std::to_string(n) + " failing");
    StatementCountdown countdown(n, steps);
    bool thrown = false;
    try {
      attempt(countdown);
    } catch (const std::exception& error) {
      if (!countdown.fired()) {
        ADD_FAILURE() << "failed without an injected fault: " << error.what();
        return n;
      }
      thrown = true;
    }
    if (!countdown.fired()) return n - 1;
    if (!thrown) ADD_FAILURE() << "the failure of \"" << countdown.failedStatement() << "\" was swallowed";
    afterFailure(countdown);
    if (::testing::Test::HasFatalFailure()) return n;
  }
  ADD_FAILURE() << "still failing after " << limit << " statements";
  return limit;
}

}  // namespace apuracao::db::testing
