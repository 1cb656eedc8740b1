// One prepared statement run many times with positional parameters: the fast
// path for loading demo data (no name look-ups, no re-preparing).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

class BulkStatement {
 public:
  BulkStatement(db::Connection& connection, std::string_view sql);
  ~BulkStatement();
  BulkStatement(const BulkStatement&) = delete;
  BulkStatement& operator=(const BulkStatement&) = delete;

  BulkStatement& bind(int index, std::int64_t value);
  BulkStatement& bind(int index, std::string_view text);
  BulkStatement& bindNull(int index);
  // An amount in cents, bound as its exact decimal text ("1234.50").
  BulkStatement& bindCents(int index, std::int64_t cents);

  // Runs the statement and clears it for the next row.
  void run();

 private:
  db::Connection& connection_;
  sqlite3_stmt* statement_ = nullptr;
};

std::string centsText(std::int64_t cents);

}  // namespace apuracao::erp
