/*
 * Opens the ERP database for a host session, first creating a missing SQLite file with the demo
 * company, then checks the user and the company against USUARIO_PERMISSAO, EMPRESA and
 * USUARIO_EMPRESA. The order in open matters: the user is checked before a company is chosen, the
 * company is checked before the server-side SET_USUARIO and SET_EMPRESA calls, and the session
 * rows are written last. Any failed check throws std::runtime_error, so no connection is handed
 * out.
 */
#include "host/quilvane-host/ErpSession.h"

#include <filesystem>
#include <stdexcept>

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/demo/DemoCompany.h"

namespace apuracao::host {

namespace {

// MIN yields NULL when the user has no USUARIO_EMPRESA row, which becomes nullopt; otherwise it
// gives the lowest company code. Only the parameter is trimmed, so " korva " matches a stored
// 'KORVA'.
std::optional<std::int64_t> firstCompanyOf(db::Connection& connection, const std::string& user) {
  db::Query query(connection,
                  "SELECT MIN(CODIGO_EMPRESA) FROM USUARIO_EMPRESA WHERE UPPER(USUARIO) = UPPER(TRIM(:u))");
  query.setParam("u", user);
  const db::Value first = query.scalar();
  if (first.isNull()) return std::nullopt;
  return first.asInt();
}

// A name counts as a user only if it has at least one permission row, matched the same
// case-insensitive way as in firstCompanyOf.
void checkUser(db::Connection& connection, const SessionRequest& request) {
  db::Query user(connection, "SELECT COUNT(*) FROM USUARIO_PERMISSAO WHERE UPPER(USUARIO) = UPPER(TRIM(:u))");
  user.setParam("u", request.user);
  if (user.scalar().asInt() == 0)
    throw std::runtime_error("\"" + request.user + "\" is not a user of the database \"" + request.database + "\"");
}

// Two separate queries let the error tell an unknown company apart from one the user may not use.
void checkCompany(db::Connection& connection, const SessionRequest& request, std::int64_t company) {
  db::Query exists(connection, "SELECT COUNT(*) FROM EMPRESA WHERE CODIGO_EMPRESA = :c");
  exists.setParam("c", company);
  if (exists.scalar().asInt() == 0)
    throw std::runtime_error("company " + std::to_string(company) + " does not exist in \"" + request.database + "\"");
  db::Query allowed(connection,
                    "SELECT COUNT(*) FROM USUARIO_EMPRESA WHERE UPPER(USUARIO) = UPPER(TRIM(:u)) AND CODIGO_EMPRESA = :c");
  allowed.setParam("u", request.user);
  allowed.setParam("c", company);
  if (allowed.scalar().asInt() == 0)
    throw std::runtime_error("the user \"" + request.user + "\" may not work in company " + std::to_string(company));
}

// The rows the module reads once at DBSync; stale rows of an earlier run go first.
void writeSessionRows(db::Connection& connection, std::int64_t company, int language) {
  // The delete and both inserts run in one transaction, which is committed only after every insert
  // has executed.
  db::Transaction transaction(connection);
  // SUBSTR, not LIKE, which ignores the letter case on SQLite only.
  connection.execute("DELETE FROM KORVA_SESSION WHERE SUBSTR(NAME, 1, 5) = '*BDE*'");
  db::Query insert(connection, "INSERT INTO KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:n, :v, :o)");
  const std::pair<const char*, std::string> rows[] = {
      {"*BDE*DEFAULT COMPANY", std::to_string(company)},
      {"*BDE*LANGUAGE", std::to_string(language)},
  };
  // N_VALUE numbers the rows 1 and 2 in array order, and C_VALUE holds the number as text: company
  // 7 is stored as "7".
  int order = 1;
  for (const auto& [name, value] : rows) {
    insert.setParam("n", std::string(name));
    insert.setParam("v", value);
    insert.setParam("o", order++);
    insert.execute();
  }
  transaction.commit();
}

}  // namespace

ErpSession ErpSession::open(const SessionRequest& request, const std::function<void(const std::string&)>& progress) {
  // Only a non-PostgreSQL target with no file at that path is created. An existing file or any
  // server string is opened as it is.
  if (!db::isPostgresqlTarget(request.database) && !std::filesystem::exists(request.database)) {
    if (progress) progress("Creating the ERP database \"" + request.database + "\" with the demo company...");
    erp::createDatabaseFile(request.database, [](db::Connection& connection) {
      erp::generateDemoCompany(connection, erp::DemoOptions{});
    });
  }
  db::Connection connection = erp::openDatabase(request.database);
  checkUser(connection, request);
  // An explicit company is used even if the user has no companies listed; checkCompany still
  // rejects it when it is not allowed.
  const std::optional<std::int64_t> company = request.company ? request.company : firstCompanyOf(connection, request.user);
  if (!company) throw std::runtime_error("the user \"" + request.user + "\" may work in no company of the database");
  checkCompany(connection, request, *company);
  // These calls run only after both checks have passed.
  connection.call("KORVA.PKG_KORVA.SET_USUARIO", {db::Value(request.user)});
  connection.call("KORVA.PKG_KORVA.SET_EMPRESA", {db::Value(*company)});
  writeSessionRows(connection, *company, request.language);
  return ErpSession(std::move(connection), *company);
}

}  // namespace apuracao::host
