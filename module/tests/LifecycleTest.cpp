// The module-wide objects: created at start-up in their order, nothing
// connected; DBSync moving from one host handle to another; LibExit freeing
// them in their order and leaving no code of the module on the host's handle.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "module/ApuracaoModule.h"
#include "platform/ui/ScriptedHost.h"

namespace apuracao::module::testing {
namespace {

// A host session of its own: a bare in-memory handle with the session table.
class BareHandle {
 public:
  explicit BareHandle(const char* languageRow = nullptr) {
    sqlite3_open(":memory:", &handle);
    exec("CREATE TABLE KORVA_SESSION (NAME VARCHAR2(100) NOT NULL, C_VALUE VARCHAR2(4000), N_VALUE NUMBER)");
    if (languageRow != nullptr)
      exec(std::string("INSERT INTO KORVA_SESSION VALUES ('*BDE*LANGUAGE', '") + languageRow + "', 1)");
  }
  ~BareHandle() { sqlite3_close(handle); }
  BareHandle(const BareHandle&) = delete;
  BareHandle& operator=(const BareHandle&) = delete;

  void exec(const std::string& sql) const { ASSERT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK); }
  [[nodiscard]] bool hasServerFunctions() const {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(handle, "SELECT SYSDATE()", -1, &statement, nullptr);
    sqlite3_finalize(statement);
    return rc == SQLITE_OK;
  }

  sqlite3* handle = nullptr;
};

TEST(ModuleLifecycle, StartUpCreatesTheObjectsInOrderAndConnectsNothing) {
  ui::ScriptedHost host;
  ApuracaoModule module(&host);
  ASSERT_TRUE(module.F_PesquisaGlobal5() && module.F_Erro() && module.DataModule_Library());
  const ui::Component* dataModule = module.application().findComponent("DataModule_Library");
  EXPECT_LT(module.F_PesquisaGlobal5()->creationIndex(), module.F_Erro()->creationIndex());
  EXPECT_LT(module.F_Erro()->creationIndex(), dataModule->creationIndex());
  EXPECT_FALSE(module.DataModule_Library()->Database1.connected());
  EXPECT_EQ(module.DataModule_Library()->Database1.params(), data::TDataModule_Library::shippedParams());
  EXPECT_FALSE(module.application().onException);  // the toolkit's own display until DBSync
}

TEST(ModuleLifecycle, ASecondDBSyncLetsGoOfTheFirstHandleAndLibExitOfTheLast) {
  BareHandle first;
  BareHandle second("2");
  ui::ScriptedHost host;
  ApuracaoModule module(&host);

  module.DBSync(first.handle);
  EXPECT_TRUE(first.hasServerFunctions());
  module.DBSync(second.handle);
  EXPECT_FALSE(first.hasServerFunctions());
  EXPECT_TRUE(second.hasServerFunctions());
  EXPECT_EQ(module.DataModule_Library()->language(), 2);

  std::vector<std::string> destroyed;
  ui::Subscription watch = module.application().observe([&](const ui::ChangeEvent& e) {
    if (e.what == ui::Change::Destroying && e.source.owner() == &module.application())
      destroyed.push_back(e.source.name());
  });
  module.LibExit();

  EXPECT_EQ(destroyed, (std::vector<std::string>{"F_PesquisaGlobal5", "F_Erro", "DataModule_Library",
                                                 "siLangDispatcher_Main"}));
  EXPECT_EQ(module.F_PesquisaGlobal5(), nullptr);
  EXPECT_EQ(module.F_Erro(), nullptr);
  EXPECT_EQ(module.DataModule_Library(), nullptr);
  EXPECT_FALSE(second.hasServerFunctions());
  EXPECT_THROW(module.DBSync(second.handle), std::logic_error);
  module.LibExit();  // a second call does nothing
}

}  // namespace
}  // namespace apuracao::module::testing
