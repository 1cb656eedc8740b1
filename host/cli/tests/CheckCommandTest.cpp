/*
 * Runs the `check` subcommand through runCommandLine with captured streams and checks its exit
 * codes: 0 on a known-good ECD file, 1 when one record is changed to break a field rule, 2 on a
 * file that cannot be opened, and nonzero for an unknown --kind. Each test writes its records to a
 * temporary file named after the process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/cli/CommandLine.h"
#include "sped/check/tests/GoodFiles.h"

namespace apuracao::cli {
namespace {

class CheckCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time from sharing the
    // file.
    file_ = std::filesystem::temp_directory_path() / ("check-command-" + std::to_string(::getpid()) + ".txt");
  }
  void TearDown() override { std::filesystem::remove(file_); }

  void write(std::vector<std::string> records) {
    // Binary mode writes the bytes from bytesOf unchanged, with no newline translation.
    std::ofstream(file_, std::ios::binary) << sped::check::testing::bytesOf(records);
  }
  int run(std::vector<std::string> arguments) {
    // Both streams are cleared on every run, so each assertion sees only that run's output.
    out_.str("");
    err_.str("");
    return runCommandLine(arguments, {out_, err_});
  }

  std::filesystem::path file_;
  std::ostringstream out_, err_;
};

TEST_F(CheckCommand, ExitsZeroOnAGoodFileOneOnFindingsTwoOnAnUnreadableFile) {
  std::vector<std::string> records = sped::check::testing::recordsOf(sped::check::testing::kGoodEcd);
  write(records);
  EXPECT_EQ(run({"check", file_.string()}), 0) << out_.str();
  EXPECT_NE(out_.str().find(file_.string() + ": ECD layout 9.00: 52 records, 0 errors\n"), std::string::npos) << out_.str();

  // records[4] is the fifth record, which is why the expected finding starts with "5:". Line
  // numbers in findings count from 1.
  records[4] = "|I010|Q|9.00|";
  write(records);
  EXPECT_EQ(run({"check", file_.string(), "--kind", "ecd"}), 1);
  EXPECT_EQ(out_.str().substr(0, out_.str().find('\n')), "5: field-value: I010 IND_ESC \"Q\" is not one of G, R, A, B, Z");

  EXPECT_EQ(run({"check", (file_.string() + ".missing")}), 2);
  EXPECT_NE(err_.str().find("cannot open"), std::string::npos) << err_.str();
  EXPECT_NE(run({"check", file_.string(), "--kind", "efd"}), 0);  // a kind the checker does not know
}

}  // namespace
}  // namespace apuracao::cli
