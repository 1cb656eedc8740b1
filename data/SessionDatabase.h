// `Database1`, the module's database component under the alias "Data_Base":
// a connection with a parameter list (lines NAME=VALUE) and a connect-time
// event.
//
// State table:
//   closed   --open()---------> owning   (file named by "SERVER NAME"; server side
//                                          installed; afterConnect runs)
//   closed   --attach(handle)-> borrowed (server side installed on the host's
//                                          handle; afterConnect does not run)
//   owning   --close()--------> closed   (connection closed)
//   borrowed --close()--------> closed   (only let go; the host's connection stays open,
//                                          without the server's SQL functions when it
//                                          had none before attach: no code of this
//                                          module stays behind on the host's handle)
//
// The parameter list can be replaced only while closed. It may hold the
// installation's user name and password: they are never written anywhere.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"

namespace apuracao::data {

class SessionDatabase {
 public:
  static constexpr std::string_view kAlias = "Data_Base";

  using AfterConnect = std::function<void(SessionDatabase& database)>;

  SessionDatabase() = default;
  explicit SessionDatabase(std::vector<std::string> params) : params_(std::move(params)) {}
  ~SessionDatabase() { close(); }
  SessionDatabase(const SessionDatabase&) = delete;
  SessionDatabase& operator=(const SessionDatabase&) = delete;

  [[nodiscard]] const std::vector<std::string>& params() const { return params_; }
  // Throws DbError while connected.
  void setParams(std::vector<std::string> lines);
  // Value of the first line NAME=VALUE whose NAME matches (case-insensitive); nothing when absent.
  [[nodiscard]] std::optional<std::string> param(std::string_view name) const;

  // Opens the database file named by the parameter "SERVER NAME", installs the
  // server side and runs afterConnect; on any failure the connection is closed again.
  void open();
  // Borrows a handle the host keeps owning and installs the server side on it.
  void attach(db::NativeHandle handle);
  void close();

  [[nodiscard]] bool connected() const { return connection_.isOpen(); }
  // Throws DbError when not connected.
  [[nodiscard]] db::Connection& connection();

  AfterConnect afterConnect;

 private:
  std::vector<std::string> params_;
  db::Connection connection_;
  bool installedOnBorrowedHandle_ = false;
};

}  // namespace apuracao::data
