#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/CommandLine.h"
#include "platform/db/Connection.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/demo/DemoCompany.h"

namespace apuracao::cli {
namespace {

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("cli-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const char* name) const { return (dir_ / name).string(); }
  int run(std::vector<std::string> arguments) {
    out_.str("");
    err_.str("");
    return runCommandLine(arguments, {out_, err_});
  }
  // A database file with the demo company and only a few entries.
  std::string smallDemo() {
    const std::string file = path("demo.db");
    erp::createDatabaseFile(file, [](db::Connection& c) {
      erp::generateDemoCompany(c, erp::DemoOptions{.scale = 1, .seed = 3, .year = 2024, .entries = 30});
    });
    return file;
  }

  std::filesystem::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CommandLine, InitDbCreatesADatabaseAndRefusesToOverwriteIt) {
  const std::string file = path("erp.db");
  ASSERT_EQ(run({"init-db", file}), 0) << err_.str();
  EXPECT_NE(out_.str().find("created " + file), std::string::npos);
  const auto size = std::filesystem::file_size(file);

  EXPECT_NE(run({"init-db", file, "--demo"}), 0);
  EXPECT_NE(err_.str().find("already exists"), std::string::npos) << err_.str();
  EXPECT_EQ(std::filesystem::file_size(file), size);
}

TEST_F(CommandLine, InitDbRejectsBadOptionsBeforeWritingAnything) {
  EXPECT_NE(run({"init-db", path("a.db"), "--scale", "2"}), 0);  // --scale needs --demo
  EXPECT_NE(run({"init-db", path("a.db"), "--demo", "--scale", "0"}), 0);
  EXPECT_NE(run({"init-db"}), 0);
  EXPECT_EQ(run({"init-db", path("no-such-folder/a.db")}), 1);
  EXPECT_NE(err_.str().find("does not exist"), std::string::npos) << err_.str();
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(CommandLine, ListShowsOneAssessmentPerLine) {
  const std::string file = smallDemo();
  ASSERT_EQ(run({"list", "--db", file, "--company", "1"}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "1\t1\t01/01/2024\t31/12/2024\tfechada\t31/03/2025\tKORVA\n"
            "2\t1\t01/01/2025\t31/12/2025\taberta\t\t\n");
  ASSERT_EQ(run({"list", "--db", file}), 0);
  const std::string all = out_.str();
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 2);
}

TEST_F(CommandLine, ListExplainsBadInput) {
  const std::string file = smallDemo();
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"list", "--db", path("missing.db")}, "does not exist"},
      {{"list", "--db", file, "--company", "9"}, "company 9 does not exist"},
  };
  for (const auto& [arguments, message] : cases) {
    EXPECT_EQ(run(arguments), 1);
    EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
  }
  {
    db::Connection raw = db::Connection::openExisting(file);
    raw.execute("UPDATE ERP_VERSAO_ESQUEMA SET VERSAO = 42");
  }
  EXPECT_EQ(run({"list", "--db", file}), 1);
  EXPECT_NE(err_.str().find("newer"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace apuracao::cli
