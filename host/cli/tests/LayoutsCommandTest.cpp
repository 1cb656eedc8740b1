// `apuracao ecd` and `apuracao ecf` in every layout: a demo database of a year
// of each earlier layout, whose closed assessment the commands write in the
// layout the database names for its start date, and --layout, which forces one.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/cli/CommandLine.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/demo/DemoCompany.h"
#include "sped/Windows1252.h"
#include "sped/ecd/tests/SpedLineChecks.h"
#include "sped/tests/SpedTestFiles.h"

namespace apuracao::cli {
namespace {

using sped::ecd::testing::expectConsistentSpedFile;
using sped::ecd::testing::expectI155Identity;
using sped::ecd::testing::expectI200MatchesI250;
using sped::ecd::testing::fieldsOf;
using sped::ecd::testing::recordsOf;
using sped::ecd::testing::spedRecords;

class LayoutsCommand : public ::testing::Test {
 protected:
  int run(std::vector<std::string> arguments) {
    out_.str("");
    err_.str("");
    return runCommandLine(arguments, {out_, err_});
  }

  // A demo database whose closed assessment (1) and entries are of `year`
  // (without LALUR and LACS books before 2015, when their lines begin).
  std::string demoOf(int year) {
    const std::string file = (folder_ / ("demo" + std::to_string(year) + ".db")).string();
    erp::createDatabaseFile(file, [year](db::Connection& c) {
      erp::generateDemoCompany(c, erp::DemoOptions{.scale = 1, .seed = 3, .year = year, .entries = 30, .lalur = year >= 2015});
    });
    return file;
  }

  // The records of a written file, decoded.
  static std::vector<std::string> recordsIn(const std::filesystem::path& file) {
    std::istringstream text(sped::fromWindows1252(sped::testing::readBytes(file)));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
      EXPECT_TRUE(line.ends_with('\r')) << line;
      line.pop_back();
      lines.push_back(line);
    }
    return spedRecords(lines);
  }

  sped::testing::ScratchFolder folder_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(LayoutsCommand, EachYearIsWrittenInItsOwnLayout) {
  const struct {
    int year;
    const char* version;
  } cases[] = {{2012, "1.00"}, {2014, "3.00"}, {2015, "4.00"}, {2016, "5.00"},
               {2017, "6.00"}, {2018, "7.00"}, {2019, "8.00"}};
  for (const auto& [year, version] : cases) {
    SCOPED_TRACE(version);
    const std::string database = demoOf(year);
    const std::filesystem::path out = folder_ / ("ECD" + std::to_string(year) + ".txt");
    ASSERT_EQ(run({"ecd", "--db", database, "--assessment", "1", "--out", out.string(), "--store"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), out.string() + "\n");
    // The layout check of the written file finds nothing but the company codes of
    // block K, which the generator writes as stored (reported, not decided).
    std::istringstream findings(err_.str());
    for (std::string finding; std::getline(findings, finding);) {
      if (finding.find(" records, ") != std::string::npos) continue;  // the check's summary line
      EXPECT_NE(finding.find(": field-size: K"), std::string::npos) << finding;
    }
    const std::vector<std::string> records = recordsIn(out);
    ASSERT_FALSE(records.empty());
    EXPECT_TRUE(records[0].starts_with("|0000|LECD|0101" + std::to_string(year) + "|")) << records[0];
    EXPECT_EQ(recordsOf(records, "I010"), std::vector<std::string>{"|I010|G|" + std::string(version) + "|"});
    expectConsistentSpedFile(records);
    expectI155Identity(records);
    expectI200MatchesI250(records);
    // Block K from layout 6 (the demo's bookkeeping is consolidated), J801 never (it is an original).
    EXPECT_EQ(recordsOf(records, "K001").size(), std::string_view(version) >= "6.00" ? 1U : 0U);
    EXPECT_TRUE(recordsOf(records, "J801").empty());
  }
}

TEST_F(LayoutsCommand, LayoutForcesOneAndKeepsItsPeriodRule) {
  const std::string database = demoOf(2019);
  const std::string out = (folder_ / "ECD.txt").string();
  ASSERT_EQ(run({"ecd", "--db", database, "--assessment", "1", "--out", out, "--layout", "7.00"}), 0) << err_.str();
  EXPECT_EQ(recordsOf(recordsIn(out), "I010"), std::vector<std::string>{"|I010|G|7.00|"});

  EXPECT_EQ(run({"ecd", "--db", database, "--assessment", "1", "--out", out, "--layout", "2.00"}), 1);
  EXPECT_NE(err_.str().find("the module has no ECD layout \"2.00\" (it writes 1.00, 3.00, 4.00, 5.00, 6.00, 7.00, "
                            "8.00, 9.00)"),
            std::string::npos)
      << err_.str();

  // A year before 2014 only in layout 1.00.
  const std::string old = demoOf(2012);
  std::filesystem::remove(out);
  EXPECT_EQ(run({"ecd", "--db", old, "--assessment", "1", "--out", out, "--layout", "3.00"}), 1);
  EXPECT_NE(err_.str().find("Período não permitido nesta versão."), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(LayoutsCommand, EachYearOfTheEcfIsWrittenInItsOwnLayout) {
  const struct {
    int year;
    const char* version;
  } cases[] = {{2014, "0001"}, {2015, "0002"}, {2016, "0003"}, {2017, "0004"}, {2018, "0005"}, {2019, "0006"},
               {2020, "0007"}, {2021, "0008"}, {2022, "0009"}, {2023, "0010"}, {2024, "0011"}};
  for (const auto& [year, version] : cases) {
    SCOPED_TRACE(version);
    const std::string database = demoOf(year);
    const std::filesystem::path out = folder_ / ("ECF" + std::to_string(year) + ".txt");
    ASSERT_EQ(run({"ecf", "--db", database, "--assessment", "1", "--out", out.string(), "--store", "--strict"}), 0)
        << err_.str();
    EXPECT_EQ(out_.str(), out.string() + "\n");
    const std::vector<std::string> records = recordsIn(out);
    ASSERT_FALSE(records.empty());
    EXPECT_TRUE(records[0].starts_with(std::string("|0000|LECF|") + version + "|")) << records[0];
    expectConsistentSpedFile(records);
    // Block M from layout 6, with part A lines where the books have their year's lines.
    EXPECT_EQ(recordsOf(records, "M001").size(), std::string_view(version) >= "0006" ? 1U : 0U);
    EXPECT_EQ(recordsOf(records, "M300").empty(), std::string_view(version) < "0006" || year < 2015);
    EXPECT_EQ(recordsOf(records, "Y600").empty(), std::string_view(version) < "0010");
  }
}

TEST_F(LayoutsCommand, EcfLayoutForcesOne) {
  const std::string database = demoOf(2024);
  const std::string out = (folder_ / "ECF.txt").string();
  ASSERT_EQ(run({"ecf", "--db", database, "--assessment", "1", "--out", out, "--layout", "0009"}), 0) << err_.str();
  EXPECT_TRUE(recordsIn(out)[0].starts_with("|0000|LECF|0009|"));
  EXPECT_EQ(run({"ecf", "--db", database, "--assessment", "1", "--out", out, "--layout", "0012"}), 1);
  EXPECT_NE(err_.str().find("the module has no ECF layout \"0012\""), std::string::npos) << err_.str();
  EXPECT_TRUE(recordsIn(out)[0].starts_with("|0000|LECF|0009|"));  // the file written before is left as it was
}

}  // namespace
}  // namespace apuracao::cli
