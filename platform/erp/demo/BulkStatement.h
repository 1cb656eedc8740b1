// One prepared statement run many times with numbered parameters (?1, ?2, …):
// the fast path for loading demo data (no name look-ups, no re-preparing), on
// either engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Value.h"

namespace apuracao::db {
class Connection;
class Statement;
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
  BulkStatement& set(int index, db::Value value);

  db::Connection& connection_;
  std::unique_ptr<db::Statement> statement_;
  std::vector<std::size_t> positions_;  // parameter number - 1 of each position the engine binds
  std::vector<db::Value> values_;       // by parameter number - 1
};

std::string centsText(std::int64_t cents);

}  // namespace apuracao::erp
