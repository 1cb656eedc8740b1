// The host on a PostgreSQL server: its session is a libpq connection, which
// the module takes through DBSyncPostgresql and works on, as it works on the
// embedded engine's handle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <string>
#include <variant>

#include "host/quilvane-host/ErpSession.h"
#include "host/quilvane-host/ModuleLibrary.h"
#include "host/quilvane-host/WindowLoop.h"
#include "host/quilvane-host/tests/WindowsShown.h"
#include "platform/db/Query.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/demo/DemoCompany.h"
#include "platform/erp/testing/ErpTestDatabase.h"

namespace host = apuracao::host;
namespace db = apuracao::db;
namespace erp = apuracao::erp;

namespace {

std::int64_t count(db::NativeHandle handle, const std::string& sql) {
  auto session = db::Connection::attach(handle);
  return db::Query(session, sql).scalar().asInt();
}

TEST(HostOnServer, TheModuleListsTheAssessmentsOfTheServerSessionsCompany) {
  if (!erp::testing::onPostgresql()) GTEST_SKIP() << "a host whose session is on a PostgreSQL server";
  const erp::testing::EmptyServerDatabase server;
  erp::createDatabaseFile(server.target(), [](db::Connection& connection) {
    erp::generateDemoCompany(connection, erp::DemoOptions{.seed = 7, .entries = 40});
  });

  host::ErpSession session = host::ErpSession::open({.database = server.target(), .user = "korva"}, {});
  ASSERT_TRUE(std::holds_alternative<pg_conn*>(session.handle()));
  const std::int64_t assessments = count(
      session.handle(), "SELECT COUNT(*) FROM APURACAO_CONTABIL WHERE CODIGO_EMPRESA = " + std::to_string(session.company()));
  ASSERT_GT(assessments, 0);

  const host::ModuleLibrary module(APURACAO_PLUGIN_PATH);
  module.dbSync(session.handle());
  // The module took the session rows meant for it, on the host's own connection.
  EXPECT_EQ(count(session.handle(), "SELECT COUNT(*) FROM KORVA_SESSION WHERE SUBSTR(NAME, 1, 5) = '*BDE*'"), 0);
  module.open(false);
  QPointer<QWidget> list;
  QTableView* grid = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* found = w->isVisible() ? controlIn<QTableView>(*w, "cxGridApuracaoContabil") : nullptr) {
      list = w;
      grid = found;
    }
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model()->rowCount(), assessments);
  QTimer::singleShot(0, list, [list] { list->close(); });
  EXPECT_EQ(host::runWhileAWindowIsVisible(), 0);
  module.libExit();
  // The host's connection is still its own and still works.
  EXPECT_EQ(count(session.handle(), "SELECT COUNT(*) FROM DUAL"), 1);
}

}  // namespace
