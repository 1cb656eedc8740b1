/*
 * Runs checkSpedBytes and checkSpedFile on the good files of GoodFiles.h and on variants of them.
 * Each variant is a copy of the records edited by a Records function (replace, both or a lambda)
 * before bytesOf joins them. Most tests compare the set of rules in the report, not the number of
 * findings. Others check line numbers, line ends, a record over several physical lines, the kind
 * asked for, a file on disk, and that each version of the layout has a table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "sped/check/CheckSpedFile.h"
#include "sped/check/tests/GoodFiles.h"

namespace apuracao::sped::check {
namespace {

using testing::bytesOf;
using testing::kGoodEcd;
using testing::kGoodEcf;
using testing::recordsOf;
using Records = std::vector<std::string>;

// A set, so many findings of one rule count as one. Rule sets are compared, not finding counts.
std::set<std::string> rulesOf(const CheckReport& report) {
  std::set<std::string> rules;
  for (const Finding& finding : report.findings) rules.insert(finding.rule);
  return rules;
}

// Used as the failure message, so a failing expectation prints every finding of the report.
std::string findingsText(const CheckReport& report) {
  std::string text;
  for (const Finding& finding : report.findings) text += findingLine(finding) + "\n";
  return text;
}

// Replaces the first record that is exactly `from`.
std::function<void(Records&)> replace(std::string from, std::string to) {
  // If `from` is missing, ASSERT_NE fails the test and returns from the lambda, which leaves the
  // records unchanged.
  return [from, to](Records& records) {
    const auto found = std::ranges::find(records, from);
    ASSERT_NE(found, records.end()) << from;
    *found = to;
  };
}

// Applies `first`, then `second`, to the same records.
std::function<void(Records&)> both(std::function<void(Records&)> first, std::function<void(Records&)> second) {
  return [first, second](Records& records) {
    first(records);
    second(records);
  };
}

std::ptrdiff_t indexOf(const Records& records, const std::string& prefix) {
  // When no record starts with `prefix`, the result is records.size().
  return std::ranges::find_if(records, [&](const std::string& r) { return r.starts_with(prefix); }) - records.begin();
}

TEST(SpedCheckerTest, SmallGoodFilesOfEachKindPass) {
  const CheckReport ecd = checkSpedBytes(bytesOf(recordsOf(kGoodEcd)));
  EXPECT_TRUE(ecd.passed()) << findingsText(ecd);
  EXPECT_EQ(ecd.kind, SpedKind::Ecd);
  EXPECT_EQ(ecd.version, "9.00");
  // 52 is the record count of kGoodEcd, the value its 9999 line carries.
  EXPECT_EQ(ecd.records, 52);

  const CheckReport ecf = checkSpedBytes(bytesOf(recordsOf(kGoodEcf)));
  EXPECT_TRUE(ecf.passed()) << findingsText(ecf);
  EXPECT_EQ(ecf.kind, SpedKind::Ecf);
  EXPECT_EQ(ecf.version, "0011");
}

// `rule` is the only rule the edited file may trip, `file` gives the good text to start from, and
// `change` edits its records.
struct Broken {
  const char* rule;
  const char* (*file)();
  std::function<void(Records&)> change;
};

const char* ecdFile() { return kGoodEcd; }
const char* ecfFile() { return kGoodEcf; }

const std::string kCaixa = "|I050|01012024|01|A|2|1.01|1|Caixa|";
const std::string kFirstBalance = "|I155|1.01||100,00|D|50,00|20,00|130,00|D|";

TEST(SpedCheckerTest, EachBrokenVariantTripsItsOneRule) {
  // Each edit must leave every other rule satisfied. For that reason the record-unknown case
  // renames J930's 9900 line along with the record, so the 9900 rule stays silent. For the same
  // reason the field-count case adds an empty field to I010 without changing its line's length
  // elsewhere.
  const std::vector<Broken> cases = {
      {"field-count", ecdFile, replace("|I010|G|9.00|", "|I010|G|9.00||")},
      {"field-required", ecdFile, replace(kCaixa, "|I050|01012024|01|A|2|1.01|1||")},
      {"field-type", ecdFile, replace(kFirstBalance, "|I155|1.01||1 00,00|D|50,00|20,00|130,00|D|")},
      {"field-decimals", ecdFile,
       replace("|I030|TERMO DE ABERTURA|1|Diario Geral|52|Empresa Teste|35212345678|11222333000181|10052010||Sao Paulo|31122024|",
               "|I030|TERMO DE ABERTURA|1,5|Diario Geral|52|Empresa Teste|35212345678|11222333000181|10052010||Sao Paulo|31122024|")},
      {"field-size", ecdFile, replace("|J930|Ana Contadora|52998224725|Contador|900|1SP000000O0|ana@exemplo.com.br|1133334444|SP|SP/2010/1SP000000O0|01012010|N|",
                                      "|J930|Ana Contadora|52998224725|Contador|900|1SP000000O0|ana@exemplo.com.br|1133334444|SPX|SP/2010/1SP000000O0|01012010|N|")},
      {"field-value", ecdFile, replace("|I010|G|9.00|", "|I010|Q|9.00|")},
      {"date", ecdFile, replace(kCaixa, "|I050|31022024|01|A|2|1.01|1|Caixa|")},
      {"cnpj", ecdFile,
       replace("|0000|LECD|01012024|31122024|Empresa Teste|11222333000181|SP||3550308|||0|1|0||0|0||N|N|0|0|1|",
               "|0000|LECD|01012024|31122024|Empresa Teste|11222333000182|SP||3550308|||0|1|0||0|0||N|N|0|0|1|")},
      {"cpf", ecdFile, replace("|J930|Ana Contadora|52998224725|Contador|900|1SP000000O0|ana@exemplo.com.br|1133334444|SP|SP/2010/1SP000000O0|01012010|N|",
                               "|J930|Ana Contadora|52998224726|Contador|900|1SP000000O0|ana@exemplo.com.br|1133334444|SP|SP/2010/1SP000000O0|01012010|N|")},
      {"encoding", ecdFile,
       replace("|J005|01012024|31122024|1||", std::string("|J005|01012024|31122024|1|Cab\x01") + "e|")},
      {"record-unknown", ecdFile,
       both(replace("|J930|Ana Contadora|52998224725|Contador|900|1SP000000O0|ana@exemplo.com.br|1133334444|SP|SP/2010/1SP000000O0|01012010|N|",
                    "|J939|Ana|"),
            replace("|9900|J930|1|", "|9900|J939|1|"))},
      {"block-order", ecfFile,
       [](Records& records) {  // block K moved before block J
         // The rotate moves the range [K001, K990] in front of J001. Every count stays the same,
         // so only the order of the blocks is wrong.
         const auto j = indexOf(records, "|J001|"), k = indexOf(records, "|K001|"), end = indexOf(records, "|K990|") + 1;
         std::rotate(records.begin() + j, records.begin() + k, records.begin() + end);
       }},
      {"block-opening", ecdFile, replace("|J001|0|", "|J001|1|")},
      {"block-closing", ecdFile, replace("|I990|17|", "|I990|16|")},
      {"hierarchy", ecdFile,
       [](Records& records) {  // I155 before its I150
         const auto at = indexOf(records, "|I150|");
         // Swaps I150 with the record after it, an I155, so the I155 comes before its parent
         // record.
         std::swap(records[static_cast<std::size_t>(at)], records[static_cast<std::size_t>(at + 1)]);
       }},
      {"9900", ecdFile, replace("|9900|I250|4|", "|9900|I250|3|")},
      {"9999", ecdFile, replace("|9999|52|", "|9999|51|")},
      {"balance", ecdFile, replace(kFirstBalance, "|I155|1.01||100,00|D|50,00|20,00|131,00|D|")},
      {"entry", ecdFile, replace("|I250|1.01||50,00|D|1||Compra||", "|I250|1.01||40,00|D|1||Compra||")},
      {"account-parent", ecdFile, replace(kCaixa, "|I050|01012024|01|A|2|1.01|9|Caixa|")},
      {"balance-sheet", ecdFile, replace("|J100|2|T|1||P|Passivo|100,00|C|130,00|C||", "|J100|2|T|1||P|Passivo|100,00|C|120,00|C||")},
      {"period", ecdFile, replace("|I200|1|15012024|50,00|N||", "|I200|1|15012025|50,00|N||")},
      {"layout", ecdFile, replace("|I010|G|9.00|", "|I010|G|2.00|")},
      {"field-value", ecfFile, replace("|0010||N|1|A|01|RRRR|EEEEEEEEEEEE||||||", "|0010||N|1|A|01|RXRR|EEEEEEEEEEEE||||||")},
      {"balance", ecfFile, replace("|K155|1.01||100,00|D|50,00|20,00|130,00|D|", "|K155|1.01||100,00|C|50,00|20,00|130,00|D|")},
      // A minus sign only where the layout's type is a signed number (NS, as M300 VALOR).
      {"field-type", ecfFile, replace("|K155|1.01||100,00|D|50,00|20,00|130,00|D|", "|K155|1.01||100,00|D|-50,00|-120,00|130,00|D|")},
      {"account-parent", ecfFile, replace("|J050|01012024|01|A|2|1.01|1|Caixa|", "|J050|01012024|01|A|3|1.01|1|Caixa|")},
      {"period", ecfFile, replace("|K030|01012024|31122024|A00|", "|K030|01012024|31122025|A00|")},
  };
  // Each case starts from a fresh copy of its good file, so edits never accumulate across cases.
  for (const Broken& broken : cases) {
    Records records = recordsOf(broken.file());
    broken.change(records);
    const CheckReport report = checkSpedBytes(bytesOf(records));
    EXPECT_EQ(rulesOf(report), std::set<std::string>{broken.rule}) << broken.rule << "\n" << findingsText(report);
  }
}

TEST(SpedCheckerTest, FindingsNameTheLineAndTheField) {
  Records records = recordsOf(kGoodEcd);
  // COD_NAT, the I050's third field, grows from 2 to 3 characters. The Caixa line is the file's
  // 8th record: 0000, 0001, 0990, I001, I010, I030 and I050 Ativo come before it.
  replace(kCaixa, "|I050|01012024|011|A|2|1.01|1|Caixa|")(records);
  const CheckReport report = checkSpedBytes(bytesOf(records));
  ASSERT_EQ(report.findings.size(), 1u);
  EXPECT_EQ(findingLine(report.findings[0]), "8: field-size: I050 COD_NAT has 3 characters, the layout allows 2");
  EXPECT_EQ(summaryLine(report), "ECD layout 9.00: 52 records, 1 error");
}

TEST(SpedCheckerTest, LinesMustEndWithCrLf) {
  std::string bytes = bytesOf(recordsOf(kGoodEcd));
  bytes.erase(bytes.find("\r\n"), 1);  // the first line ends with LF alone
  const CheckReport report = checkSpedBytes(bytes);
  ASSERT_EQ(report.findings.size(), 1u);
  EXPECT_EQ(report.findings[0].line, 1);
  EXPECT_EQ(report.findings[0].rule, "line-end");
}

// A J801 document spans physical lines and is one record; findings after it
// name physical lines.
TEST(SpedCheckerTest, DocumentOverSeveralLinesIsOneRecord) {
  Records records = recordsOf(kGoodEcd);
  const auto j900 = indexOf(records, "|J900|");
  // The document holds an embedded CR LF, so this one record takes two physical lines.
  records.insert(records.begin() + j900, "|J801|001|Termo|001||{\\rtf1 linha um\r\nlinha dois}|J801FIM|");
  replace("|J990|7|", "|J990|8|")(records);
  // The "\r\n" inside the replacement makes bytesOf write two records, a 9900 for J801 and J900's
  // own, even though the vector holds one string. The counts follow: J990 becomes 8, 9900's count
  // of 9900 becomes 23 and 9990 becomes 26. 9999 becomes 54, which is 52 plus J801 and its 9900
  // line.
  replace("|9900|J900|1|", "|9900|J801|1|\r\n|9900|J900|1|")(records);
  replace("|9900|9900|22|", "|9900|9900|23|")(records);
  replace("|9990|25|", "|9990|26|")(records);
  replace("|9999|52|", "|9999|54|")(records);
  const CheckReport report = checkSpedBytes(bytesOf(records));
  EXPECT_TRUE(report.passed()) << findingsText(report);
  EXPECT_EQ(report.records, 54);

  // Only the 9999 count is wrong now, so a single finding is expected.
  replace("|9999|54|", "|9999|55|")(records);
  const CheckReport wrong = checkSpedBytes(bytesOf(records));
  ASSERT_EQ(wrong.findings.size(), 1u);
  EXPECT_EQ(wrong.findings[0].line, 55);  // the 54th record on the 55th physical line
}

TEST(SpedCheckerTest, KindAskedForMustBeTheFilesOwn) {
  // The file is an ECD and the options ask for an ECF, so "layout" must be reported exactly once.
  const CheckReport report = checkSpedBytes(bytesOf(recordsOf(kGoodEcd)), {.kind = SpedKind::Ecf});
  EXPECT_EQ(rulesOf(report).count("layout"), 1u) << findingsText(report);
}

TEST(SpedCheckerTest, FilesOnDiskAndTheirFailures) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "sped_checker_test_ecf.txt";
  std::ofstream(path, std::ios::binary) << bytesOf(recordsOf(kGoodEcf));
  EXPECT_TRUE(checkSpedFile(path).passed());
  std::filesystem::remove(path);
  // The file was removed on the line before, so reading it must throw std::system_error.
  EXPECT_THROW(checkSpedFile(path), std::system_error);
}

TEST(SpedCheckerTest, EveryLayoutTheModuleWritesHasATable) {
  for (const char* version : {"1.00", "3.00", "4.00", "5.00", "6.00", "7.00", "8.00", "9.00"}) {
    Records records = recordsOf(kGoodEcd);
    // Only I010's version changes, and the rest of the 9.00 records stay as they are. The test
    // asserts only that "layout" is absent for each version.
    replace("|I010|G|9.00|", std::string("|I010|G|") + version + "|")(records);
    EXPECT_FALSE(rulesOf(checkSpedBytes(bytesOf(records))).contains("layout")) << version;
  }
  for (int number = 1; number <= 11; ++number) {
    Records records = recordsOf(kGoodEcf);
    // The version is four digits padded with zeros: 1 gives "0001" and 11 gives "0011".
    const std::string version = (number < 10 ? "000" : "00") + std::to_string(number);
    // Offset 6 skips "|0000|", and the 9 characters that follow are "LECF|0011", which become
    // "LECF|" plus the padded version.
    records[0].replace(6, 9, "LECF|" + version);
    EXPECT_FALSE(rulesOf(checkSpedBytes(bytesOf(records))).contains("layout")) << version;
  }
}

}  // namespace
}  // namespace apuracao::sped::check
