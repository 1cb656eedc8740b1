// The plug-in as the host uses it: libapuracao.so loaded with dlopen, its C
// exports looked up by name and called in the required order on a real
// database file; nothing of the module stays on the host's handle once it is
// unloaded. This host has no Qt and no display: the module writes what it
// would show to stderr (its console fallback), where the test reads it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "module/Exports.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/erp/ErpDatabase.h"

namespace {

// No display for the module to open windows on, whatever the test's environment has.
void withoutDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
}

template <class F>
F symbol(void* library, const char* name) {
  return reinterpret_cast<F>(dlsym(library, name));
}

bool hasFunction(sqlite3* handle, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  const int rc = sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
  sqlite3_finalize(statement);
  return rc == SQLITE_OK;
}

TEST(PluginHost, LoadsSynchronisesOpensAndUnloadsLeavingTheHandleClean) {
  const auto folder = std::filesystem::temp_directory_path() / ("apuracao-plugin-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "erp.db").string();
  apuracao::erp::createDatabaseFile(path);

  // The host's own session: a plain handle, without the server's SQL functions.
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  {
    auto session = apuracao::db::Connection::attach(handle);
    session.execute(
        "INSERT INTO KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '3', 2),"
        " ('*BDE*DEFAULT COMPANY', '1', 1)");
  }
  ASSERT_FALSE(hasFunction(handle, "SELECT SYSDATE()"));

  withoutDisplay();
  void* library = dlopen(APURACAO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto dbSync = symbol<DBSyncFunction>(library, "DBSync");
  auto open = symbol<Ex_F_ApuracaoContabilFunction>(library, "Ex_F_ApuracaoContabil");
  auto libExit = symbol<LibExitFunction>(library, "LibExit");
  ASSERT_TRUE(dbSync && open && libExit);
  // The module's own code stays inside: a C++ symbol of the linked libraries is not exported.
  EXPECT_EQ(dlsym(library, "_ZN8apuracao2db10Connection5closeEv"), nullptr);

  dbSync(0, handle, 0);
  EXPECT_TRUE(hasFunction(handle, "SELECT SYSDATE()"));
  {
    auto session = apuracao::db::Connection::attach(handle);
    apuracao::db::Query rows(session, "SELECT COUNT(*) FROM KORVA_SESSION");
    EXPECT_EQ(rows.scalar().asInt(), 0);
  }

  ::testing::internal::CaptureStderr();
  open(0, 1);  // modal: the server's clock is this machine's
  open(0, 0);  // modeless
  // The session asked for English.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[apuracao] no window system: Accounting Assessment closed unseen\n"
            "[apuracao] window opened: Accounting Assessment\n");

  libExit();
  EXPECT_FALSE(hasFunction(handle, "SELECT SYSDATE()"));  // no code of the module left on the handle
  EXPECT_EQ(dlclose(library), 0);

  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM EMPRESA", -1, &statement, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
  sqlite3_finalize(statement);
  EXPECT_EQ(sqlite3_close(handle), SQLITE_OK);  // the module left no statement open
  std::filesystem::remove_all(folder);
}

// A failure never leaves an export: the caller may not be C++. It reaches the
// user as the module's message, here on stderr.
TEST(PluginHost, FailuresAreShownToTheUserNotThrownAtTheHost) {
  withoutDisplay();
  void* library = dlopen(APURACAO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto dbSync = symbol<DBSyncFunction>(library, "DBSync");
  auto open = symbol<Ex_F_ApuracaoContabilFunction>(library, "Ex_F_ApuracaoContabil");
  auto libExit = symbol<LibExitFunction>(library, "LibExit");

  ::testing::internal::CaptureStderr();
  dbSync(0, nullptr, 0);
  libExit();
  open(0, 1);  // after LibExit
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("DBSync: no database handle"), std::string::npos) << said;
  EXPECT_NE(said.find("The module was shut down (LibExit)"), std::string::npos) << said;
  EXPECT_EQ(dlclose(library), 0);
}

}  // namespace
