#include "data/DataModuleLibrary.h"

#include <system_error>

#include "platform/db/DbError.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"

namespace apuracao::data {

std::vector<std::string> TDataModule_Library::shippedParams() {
  return {"SERVER NAME=",         "NET PROTOCOL=TNS",    "OPEN MODE=READ/WRITE",
          "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",          "MAX ROWS=-1",
          "BATCH COUNT=200",      "ROWSET SIZE=20",      "ENABLE SCHEMA CACHE=FALSE",
          "USER NAME=",           "PASSWORD=",           "DEFAULT COMPANY=1"};
}

TDataModule_Library::TDataModule_Library() : Database1(shippedParams()) {
  Database1.afterConnect = [this](SessionDatabase&) { Database1AfterConnect(); };
}

void TDataModule_Library::DataModuleCreate() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) DataModuleCreate(program.parent_path());
}

void TDataModule_Library::DataModuleCreate(const std::filesystem::path& hostFolder) {
  const auto file = hostFolder / kTranslationFile;
  if (!std::filesystem::is_regular_file(file)) return;
  cxLocalizer.loadFromFile(file);
  cxLocalizer.selectLanguage(1);
  cxLocalizer.setActive(true);
}

void TDataModule_Library::Database1AfterConnect() {
  db::Connection& connection = Database1.connection();

  // The role KORVA_USER of the ERP's server has no counterpart in an embedded
  // database, and its password is an installation setting that never lives in
  // the module. What the role stood for is checked instead: the login user is
  // a user of the ERP, with a row in the rights table.
  if (auto user = Database1.param("USER NAME"); user && !user->empty())
    connection.call("KORVA.PKG_KORVA.SET_USUARIO", {*user});
  db::Query role(connection, "SELECT COUNT(*) FROM USUARIO_PERMISSAO WHERE UPPER(USUARIO) = UPPER(USER())");
  if (role.scalar().asInt() == 0) {
    db::Query user(connection, "SELECT USER() FROM DUAL");
    throw db::DbError("O usuário " + user.scalar().asText() + " não tem acesso ao ERP (papel KORVA_USER).");
  }

  connection.call("KORVA.SET_NLS_PARAMETERS");

  std::int64_t company = 1;
  if (auto text = Database1.param("DEFAULT COMPANY"))
    if (auto number = db::Decimal::parse(*text)) company = number->toInt64();
  SetEmpresa(company);
}

void TDataModule_Library::SetEmpresa(std::int64_t company) {
  Database1.connection().call("KORVA.PKG_KORVA.SET_EMPRESA", {company});
}

void TDataModule_Library::setLanguage(int language) {
  language_ = language;
  if (siLangDispatcher_Main) siLangDispatcher_Main(language);
}

}  // namespace apuracao::data
