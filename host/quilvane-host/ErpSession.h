// The host's database session, as the ERP host keeps it: the database
// opened on a connection of its own with the server side installed, the
// session's user and company set, and the session rows written for the
// module ("*BDE*DEFAULT COMPANY", "*BDE*LANGUAGE", in N_VALUE order).
//
// The database is a file (SQLite) or a PostgreSQL connection string. A missing
// file is created first, with the demo company; a server database is opened
// as it is (`apuracao init-db` fills one). The user must be a
// user of the database and the company one the user may see: the host stands
// where the ERP's login stood, so it hands the module no session the ERP
// would have refused.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/db/Connection.h"

namespace apuracao::host {

struct SessionRequest {
  std::string database{};
  std::string user{};
  std::optional<std::int64_t> company{};
  int language = 1;
};

class ErpSession {
 public:
  // progress: told what is happening while a missing database is created.
  static ErpSession open(const SessionRequest& request, const std::function<void(const std::string&)>& progress);

  [[nodiscard]] db::NativeHandle handle() const { return connection_.nativeHandle(); }
  [[nodiscard]] std::int64_t company() const { return company_; }

 private:
  ErpSession(db::Connection connection, std::int64_t company) : connection_(std::move(connection)), company_(company) {}
  db::Connection connection_;
  std::int64_t company_;
};

}  // namespace apuracao::host
