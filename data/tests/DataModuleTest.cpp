/*
 * Tests TDataModule_Library's database component against a fresh ERP database file per test. It
 * covers opening with the shipped parameters rewritten to the test file, user and default company,
 * refusing a user without a permission row, attaching to a host's session handle, the translation
 * file read by DataModuleCreate, and which server-side functions remain on a host handle once the
 * module is gone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/DataModuleLibrary.h"
#include "data/SessionQueries.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/erp/ErpDatabase.h"

using namespace apuracao;
using namespace apuracao::data;

namespace {

// A database file with one ERP user, ANA; removed with its WAL files afterwards.
class DataModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins process id, random seed and test name, so parallel runs and separate
    // tests never share one database file.
    folder = std::filesystem::temp_directory_path() /
             ("data_module_test_" + std::to_string(::getpid()) + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removed first so a folder left behind by a crashed run does not leak old data into this
    // test.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    path = (folder / "erp.db").string();
    // Companies 1 and 5 and the permitted user ANA in upper case; the tests log in as lower-case
    // "ana" and still expect the session user "ANA".
    erp::createDatabaseFile(path, [](db::Connection& c) {
      c.execute("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Matriz'), (5, 'Outra')");
      c.execute("INSERT INTO USUARIO_PERMISSAO (USUARIO) VALUES ('ANA')");
    });
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Starts from the shipped parameter lines and replaces only the server, user and default company
  // lines; every other line passes through unchanged.
  std::vector<std::string> params(const std::string& user, const std::string& defaultCompany) {
    auto lines = TDataModule_Library::shippedParams();
    for (auto& line : lines) {
      if (line.starts_with("SERVER NAME=")) line = "SERVER NAME=" + path;
      if (line.starts_with("USER NAME=")) line = "USER NAME=" + user;
      if (line.starts_with("DEFAULT COMPANY=")) line = "DEFAULT COMPANY=" + defaultCompany;
    }
    return lines;
  }

  std::filesystem::path folder;
  std::string path;
};

}  // namespace

TEST_F(DataModuleTest, OpeningItsOwnConnectionRunsTheConnectTimeSteps) {
  // "5" selects company 5, while an empty value and the non-number "abc" both fall back to company
  // 1.
  const std::pair<const char*, std::int64_t> cases[] = {{"5", 5}, {"", 1}, {"abc", 1}};
  for (const auto& [defaultCompany, expected] : cases) {
    TDataModule_Library module;
    module.Database1.setParams(params("ana", defaultCompany));
    module.Database1.open();
    EXPECT_EQ(UsuarioAtual(module.Database1.connection()), "ANA");
    EXPECT_EQ(EmpresaAtual(module.Database1.connection()), expected) << "DEFAULT COMPANY=" << defaultCompany;
  }
}

// "intruso" has no USUARIO_PERMISSAO row: the error must name the user in upper case and the
// failed open must leave nothing connected.
TEST_F(DataModuleTest, AUserWithoutAccessIsRefusedAndNothingStaysOpen) {
  TDataModule_Library module;
  module.Database1.setParams(params("intruso", "1"));
  try {
    module.Database1.open();
    FAIL() << "opening must be refused";
  } catch (const db::DbError& e) {
    EXPECT_NE(std::string(e.what()).find("INTRUSO"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(module.Database1.connected());
}

TEST_F(DataModuleTest, AttachingToTheHostSessionKeepsItsStateAndLeavesItOpen) {
  auto host = erp::openDatabase(path);
  host.call("KORVA.PKG_KORVA.SET_EMPRESA", {9});

  TDataModule_Library module;
  module.Database1.attach(host.handle());
  // Company 9 was set on the host before attaching, so seeing it here shows the attach ran no
  // connect-time steps.
  EXPECT_EQ(EmpresaAtual(module.Database1.connection()), 9);  // no connect-time steps on attach
  module.SetEmpresa(4);
  EXPECT_EQ(db::Query(host, "SELECT GET_EMPRESA()").scalar(), db::Value(4));  // one session
  // Parameters are refused while attached; after close() they are accepted again, and the host
  // session still holds company 4.
  EXPECT_THROW(module.Database1.setParams({"LANGUAGE=3"}), db::DbError);

  module.Database1.close();
  EXPECT_FALSE(module.Database1.connected());
  EXPECT_EQ(db::Query(host, "SELECT GET_EMPRESA()").scalar(), db::Value(4));
  module.Database1.setParams({"LANGUAGE=3"});
  EXPECT_EQ(module.Database1.param("language"), "3");
}

// Without the file the localizer stays off; with three language sections the second one (index 1)
// is chosen, its quotes are dropped, the comment line is skipped and an unknown key returns the
// given default.
TEST_F(DataModuleTest, TranslationFileBesideTheHostSelectsItsSecondLanguage) {
  TDataModule_Library without;
  without.DataModuleCreate(folder);
  EXPECT_FALSE(without.cxLocalizer.active());

  const auto write = [&](const std::string& text) { std::ofstream(folder / "traducaodevexpress.ini") << text; };
  write("[1033]\nsdxOk=OK\n[1046]\nsdxOk=\"Confirmar\"\n; comment\n[3082]\nsdxOk=Aceptar\n");
  TDataModule_Library module;
  module.DataModuleCreate(folder);
  EXPECT_TRUE(module.cxLocalizer.active());
  EXPECT_EQ(module.cxLocalizer.selectedLanguage(), 1u);
  EXPECT_EQ(module.cxLocalizer.translate("sdxOk", "OK"), "Confirmar");
  EXPECT_EQ(module.cxLocalizer.translate("sdxCancel", "Cancel"), "Cancel");

  // The file is rewritten before creating the next module, which reads it anew; with a single
  // section, index 0 is the only choice.
  write("[1046]\nsdxOk=Confirmar\n");  // one language only: the highest available
  TDataModule_Library single;
  single.DataModuleCreate(folder);
  EXPECT_EQ(single.cxLocalizer.selectedLanguage(), 0u);
  EXPECT_EQ(single.cxLocalizer.translate("sdxOk", "OK"), "Confirmar");
}

// A host opened with plain Connection::open lacks NIVEL, so the module installs it for its own
// lifetime and removes it when destroyed; on a host from erp::openDatabase, which installed it
// itself, it stays.
TEST_F(DataModuleTest, NoCodeOfTheModuleStaysOnAHostHandleWithoutServerSide) {
  auto host = db::Connection::open(path);  // a host that installed nothing of its own
  {
    TDataModule_Library module;
    module.Database1.attach(host.handle());
    EXPECT_EQ(db::Query(module.Database1.connection(), "SELECT NIVEL('1.01')").scalar(), db::Value(2));
  }
  EXPECT_THROW(db::Query(host, "SELECT NIVEL('1.01')").scalar(), db::DbError);

  auto served = erp::openDatabase(path);  // a host with the server side keeps it
  {
    TDataModule_Library module;
    module.Database1.attach(served.handle());
  }
  EXPECT_EQ(db::Query(served, "SELECT NIVEL('1.01')").scalar(), db::Value(2));
}
