#include "platform/erp/demo/BulkStatement.h"

#include <sqlite3.h>

#include <cstdlib>

#include "platform/db/Connection.h"

namespace apuracao::erp {

std::string centsText(std::int64_t cents) {
  const bool negative = cents < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  const std::uint64_t fraction = magnitude % 100;
  // Appended piece by piece: g++ 12 at -O3 reports a false -Wrestrict inside "text" + std::string.
  std::string text(negative ? "-" : "");
  text.append(std::to_string(magnitude / 100)).append(fraction < 10 ? ".0" : ".").append(std::to_string(fraction));
  return text;
}

BulkStatement::BulkStatement(db::Connection& connection, std::string_view sql) : connection_(connection) {
  connection_.check(sqlite3_prepare_v3(connection_.handle(), sql.data(), static_cast<int>(sql.size()),
                                       SQLITE_PREPARE_PERSISTENT, &statement_, nullptr));
}

BulkStatement::~BulkStatement() { sqlite3_finalize(statement_); }

BulkStatement& BulkStatement::bind(int index, std::int64_t value) {
  connection_.check(sqlite3_bind_int64(statement_, index, value));
  return *this;
}

BulkStatement& BulkStatement::bind(int index, std::string_view text) {
  connection_.check(
      sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
  return *this;
}

BulkStatement& BulkStatement::bindNull(int index) {
  connection_.check(sqlite3_bind_null(statement_, index));
  return *this;
}

BulkStatement& BulkStatement::bindCents(int index, std::int64_t cents) { return bind(index, centsText(cents)); }

void BulkStatement::run() {
  const int rc = sqlite3_step(statement_);
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  connection_.check(rc);
}

}  // namespace apuracao::erp
