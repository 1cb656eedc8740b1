// An in-memory ERP session for the data module's tests: the session objects,
// the company tables the shared operations read, and the server side.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/db/Connection.h"
#include "platform/erp/server/ServerSide.h"

namespace apuracao::data::testing {

inline std::string sessionSchema() {
  const char* root = std::getenv("APURACAO_SOURCE_DIR");
  std::ifstream file(std::string(root != nullptr ? root : ".") + "/platform/erp/schema/00_session.sql");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline void createSession(db::Connection& connection) {
  connection.execute(sessionSchema());
  connection.execute(R"sql(
    CREATE TABLE IF NOT EXISTS EMPRESA (CODIGO_EMPRESA INTEGER PRIMARY KEY, RAZAO_SOCIAL VARCHAR(150) NOT NULL,
                                        LOGOTIPO BLOB, DATA_REGISTRO DATE);
    CREATE TABLE IF NOT EXISTS FILIAL (ID_FILIAL INTEGER PRIMARY KEY, CODIGO_EMPRESA INTEGER NOT NULL,
                                       CODIGO_EMPRESA_FILIAL INTEGER NOT NULL, COLIGADA INTEGER NOT NULL DEFAULT 0);
  )sql");
  erp::installServerSide(connection);
}

inline db::Connection sessionDatabase() {
  auto connection = db::Connection::openMemory();
  createSession(connection);
  return connection;
}

}  // namespace apuracao::data::testing
