/*
 * Holds the parameter list, and either opens its own connection or borrows a host handle. For a
 * borrowed handle it records whether this module installed the server side, so that close()
 * removes only what this module added.
 */
#include "data/SessionDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/Text.h"
#include "platform/erp/server/ServerSide.h"

namespace apuracao::data {
namespace {

std::string_view blankTrimmed(std::string_view text) { return db::trimmed(text, " \t\r"); }

}  // namespace

void SessionDatabase::setParams(std::vector<std::string> lines) {
  if (connected())
    throw db::DbError("the parameters of " + std::string(kAlias) + " cannot change while it is connected");
  params_ = std::move(lines);
}

std::optional<std::string> SessionDatabase::param(std::string_view name) const {
  const std::string wanted = db::upperName(blankTrimmed(name));
  for (const auto& line : params_) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    // Names are compared trimmed and upper-cased, but the value is returned exactly as written
    // after the first '='. Lines without '=' are skipped, and the first matching line wins.
    if (db::upperName(blankTrimmed(std::string_view(line).substr(0, equals))) == wanted) return line.substr(equals + 1);
  }
  return std::nullopt;
}

void SessionDatabase::open() {
  if (connected()) return;
  const std::string path(blankTrimmed(param("SERVER NAME").value_or("")));
  if (path.empty())
    throw db::DbError("O banco de dados de " + std::string(kAlias) + " não foi informado (SERVER NAME).");
  connection_ = db::Connection::openExisting(path);
  // If installing the server side or afterConnect throws, the connection is closed, so connected()
  // stays false.
  try {
    erp::installServerSide(connection_);
    if (afterConnect) afterConnect(*this);
  } catch (...) {
    connection_.close();
    throw;
  }
}

void SessionDatabase::attach(db::NativeHandle handle) {
  // Closing first releases any earlier connection and removes the server side this module put on
  // it.
  close();
  auto borrowed = db::Connection::attach(handle);
  // The check runs before the install, so a failure removes the server side only when the host had
  // none before.
  const bool hostHasServerSide = erp::hasServerSide(borrowed);
  try {
    erp::installServerSide(borrowed);
  } catch (...) {
    if (!hostHasServerSide) erp::removeServerSide(borrowed);
    throw;
  }
  connection_ = std::move(borrowed);
  installedOnBorrowedHandle_ = !hostHasServerSide;
}

void SessionDatabase::close() {
  if (installedOnBorrowedHandle_) erp::removeServerSide(connection_);
  // The flag is cleared so that a later close, including the destructor's, does not remove the
  // server side again.
  installedOnBorrowedHandle_ = false;
  connection_.close();
}

db::Connection& SessionDatabase::connection() {
  if (!connected()) throw db::DbError("database is not connected");
  return connection_;
}

}  // namespace apuracao::data
