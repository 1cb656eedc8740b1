// The plug-in as the host uses it: libapuracao.so loaded with dlopen, its
// exports looked up by name and called in the required order on a real
// database file; nothing of the module stays on the host's handle once it is
// unloaded.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "module/Exports.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/UiHost.h"

namespace {

// What a host program installs: records what the module shows and closes
// every modal window at once.
class RecordingHost : public apuracao::ui::UiHost {
 public:
  apuracao::ui::ModalResult showModal(apuracao::ui::Form& form) override {
    modal.push_back(form.className());
    // A renderer in the host program tells the module's controls apart by their types.
    for (apuracao::ui::Component* c : form.components())
      if (dynamic_cast<apuracao::ui::ToolButton*>(c) != nullptr) toolButtons.push_back(c->name());
    form.setModalResult(apuracao::ui::ModalResult::Cancel);
    form.modalStep();
    return form.modalResult();
  }
  void show(apuracao::ui::Form& form) override { shown.push_back(form.className()); }
  apuracao::ui::ModalResult messageBox(const apuracao::ui::MessageRequest& request) override {
    messages.push_back(request.text);
    return apuracao::ui::ModalResult::Ok;
  }
  std::optional<std::string> fileDialog(const apuracao::ui::FileDialogRequest&) override { return std::nullopt; }
  void setClipboardText(const std::string& text) override { clipboard = text; }
  std::string clipboardText() override { return clipboard; }
  void beginBusy() override {}
  void endBusy() override {}
  void processPendingMessages() override {}
  bool printReport(const apuracao::ui::Report&) override { return false; }

  std::vector<std::string> modal, shown, messages, toolButtons;
  std::string clipboard;
};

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

  void* library = dlopen(APURACAO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto dbSync = symbol<DBSyncFunction>(library, "DBSync");
  auto open = symbol<Ex_F_ApuracaoContabilFunction>(library, "Ex_F_ApuracaoContabil");
  auto libExit = symbol<LibExitFunction>(library, "LibExit");
  auto setHost = symbol<SetUiHostFunction>(library, "apuracao_set_ui_host");
  ASSERT_TRUE(dbSync && open && libExit && setHost);
  // The module's own code stays inside: a C++ symbol of the linked libraries is not exported.
  EXPECT_EQ(dlsym(library, "_ZN8apuracao2db10Connection5closeEv"), nullptr);

  RecordingHost host;
  setHost(&host);
  dbSync(0, handle, 0);
  EXPECT_TRUE(hasFunction(handle, "SELECT SYSDATE()"));
  {
    auto session = apuracao::db::Connection::attach(handle);
    apuracao::db::Query rows(session, "SELECT COUNT(*) FROM KORVA_SESSION");
    EXPECT_EQ(rows.scalar().asInt(), 0);
  }

  open(0, 1);  // modal: the server's clock is this machine's
  open(0, 0);  // modeless
  EXPECT_EQ(host.modal, std::vector<std::string>{"TF_ApuracaoContabil"});
  EXPECT_EQ(host.toolButtons, (std::vector<std::string>{"B_Novo", "B_Altera", "B_Exclui", "B_Localiza",
                                                        "B_Pesquisa_Principal", "B_Filtro", "B_Print", "B_Sair"}))
      << "the assessment list window, seen by the host through the toolkit's types";
  EXPECT_EQ(host.shown, std::vector<std::string>{"TF_ApuracaoContabil"});
  EXPECT_TRUE(host.messages.empty());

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

}  // namespace
