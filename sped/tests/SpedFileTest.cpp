// A whole small file through the shared pieces: lines, block 9, the
// substitution pass and the names of the files involved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>


#include "MemorySink.h"
#include "SpedTestFiles.h"
#include "sped/Block9.h"
#include "sped/OutputFiles.h"
#include "sped/SpedFileNames.h"
#include "sped/SpedWriter.h"
#include "sped/TotalSubstitution.h"
#include "sped/testing/CountdownFiles.h"

using apuracao::db::Date;
using apuracao::db::DateTime;
using namespace apuracao::sped;
using apuracao::sped::testing::Countdown;
using apuracao::sped::testing::CountdownFiles;
using apuracao::sped::testing::readBytes;
using apuracao::sped::testing::ScratchFolder;
using apuracao::sped::testing::writeBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// An ECD-like record list; the real ones belong to the generators.
constexpr std::array<std::string_view, 21> kRecordList = {
    "0000", "0001", "0007", "0990", "I001", "I010", "I030", "I050", "I150", "I155", "I990",
    "J001", "J005", "J100", "J150", "J801", "J900", "J930", "J990", "K001", "9001"};

const DateTime kNow(Date(2026, 3, 7), 9, 5, 59);
DateTime fixedClock() { return kNow; }

struct Written {
  std::int64_t lineI030 = 0;
  std::int64_t lineI990 = 0;
  std::int64_t lineJ900 = 0;
  Block9Totals block9;
};

void repeat(SpedWriter& writer, std::string_view code, int times) {
  for (int i = 0; i < times; ++i) writer.write(code, i, "x");
}

// 4 lines in block 0, 60 in block I, 20 in block J (with a J801 document of
// three lines before J900), no block K, then block 9.
Written writeExample(SpedWriter& writer) {
  Written w;
  writer.write("0000", "LECD");
  writer.write("0001", 0);
  writer.write("0007", "00", "");
  writer.writeClosing("0990");
  writer.write("I001", 0);
  writer.write("I010", "G", "9.00");
  w.lineI030 = writer.write("I030", "TERMO DE ABERTURA", 1, "DIARIO GERAL", "QTD_LIN_I030", "Empresa Ltda");
  repeat(writer, "I050", 30);
  writer.write("I150", "01012024", "31122024");
  repeat(writer, "I155", 25);
  w.lineI990 = writer.write("I990", "QTD_LIN_I990");
  writer.write("J001", 0);
  writer.write("J005", "01012024", "31122024", 1, " ");
  repeat(writer, "J100", 9);
  repeat(writer, "J150", 4);
  writer.begin("J801").field("00").field("Termo de Verificação").document("{\\rtf1 linha 1\r\nlinha 2\r\nQTD_LIN_J900 linha 3}").field("J801FIM").end();
  w.lineJ900 = writer.write("J900", "TERMO DE ENCERRAMENTO", 1, "DIARIO GERAL", "Empresa Ltda", "QTD_LIN_J900");
  repeat(writer, "J930", 2);
  writer.writeClosing("J990");
  w.block9 = writeBlock9(writer, kRecordList);
  return w;
}

std::vector<std::string> physicalLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

SubstitutionOutcome substitute(const SpedFileNames& names, const SpedWriter& writer, const Written& w,
                               const OutputFiles& files = systemFiles()) {
  return SubstituiTotalizadores(names, w.block9.fileLines, writer.blockLines('I'), w.lineI030, w.lineJ900, w.lineI990,
                                &fixedClock, files);
}

}  // namespace

TEST(SpedFile, Block9CountsAndTheSubstitutedTotals) {
  ScratchFolder folder;
  SpedFileNames names(folder / "ECD.txt");
  auto writer = SpedWriter::toFile(names.working());
  const Written w = writeExample(writer);
  writer.close();

  EXPECT_EQ(w.block9.lines9900, 23);
  EXPECT_EQ(w.block9.blockLines, 26);
  EXPECT_EQ(w.block9.fileLines, 110);
  EXPECT_EQ(w.lineJ900, 83);  // record 81, physical line 83: the J801 document holds two line breaks
  ASSERT_TRUE(substitute(names, writer, w).succeeded);

  EXPECT_THAT(folder.files(), ElementsAre("ECD.txt"));  // no working or temporary file left
  const std::string bytes = readBytes(names.target());
  const auto lines = physicalLines(bytes);
  ASSERT_EQ(lines.size(), 112u);
  EXPECT_EQ(lines[3], "|0990|4|\r");
  EXPECT_EQ(lines[w.lineI030 - 1], "|I030|TERMO DE ABERTURA|1|DIARIO GERAL|110|Empresa Ltda|\r");
  EXPECT_EQ(lines[w.lineI990 - 1], "|I990|60|\r");
  EXPECT_EQ(lines[w.lineJ900 - 2], "QTD_LIN_J900 linha 3}|J801FIM|\r");  // the document's token stays
  EXPECT_EQ(lines[w.lineJ900 - 1], "|J900|TERMO DE ENCERRAMENTO|1|DIARIO GERAL|Empresa Ltda|110|\r");
  EXPECT_EQ(lines[w.lineJ900 + 1], "|J930|1|x|\r");
  EXPECT_EQ(lines[w.lineJ900 + 2], "|J990|20|\r");
  EXPECT_THAT(bytes, ::testing::HasSubstr("Termo de Verifica\xE7\xE3o"));  // bytes passed through unchanged
  EXPECT_THAT(bytes, ::testing::HasSubstr("|9001|0|\r\n|9900|0000|1|\r\n|9900|0001|1|\r\n"));
  EXPECT_THAT(bytes, ::testing::HasSubstr("|9900|I050|30|\r\n"));
  EXPECT_THAT(bytes, ::testing::Not(::testing::HasSubstr("|9900|K001|")));
  EXPECT_THAT(bytes, ::testing::EndsWith("|9900|J990|1|\r\n|9900|9001|1|\r\n|9900|9900|23|\r\n|9900|9990|1|\r\n"
                                         "|9900|9999|1|\r\n|9990|26|\r\n|9999|110|\r\n"));
}

TEST(SpedFile, EcfBlock9LinesCarryTwoEmptyFields) {
  std::string bytes;
  SpedWriter writer(std::make_unique<apuracao::sped::testing::MemorySink>(bytes), {.trimValues = true});
  const std::array<std::string_view, 3> list = {"0000", "0990", "9001"};
  writer.write("0000", "LECF");
  writer.writeClosing("0990");
  const auto totals = writeBlock9(writer, list, 2);
  writer.close();
  EXPECT_EQ(totals.lines9900, 6);
  EXPECT_THAT(bytes, ::testing::EndsWith("|9001|0|\r\n|9900|0000|1|||\r\n|9900|0990|1|||\r\n|9900|9001|1|||\r\n"
                                         "|9900|9900|6|||\r\n|9900|9990|1|||\r\n|9900|9999|1|||\r\n|9990|9|\r\n"
                                         "|9999|11|\r\n"));
}

TEST(SpedFile, NamesOfWorkingTemporaryAndTargetFiles) {
  struct Case {
    const char* target;
    const char* working;
    const char* temporary;  // at 07/03/2026 09:05
  } cases[] = {
      {"/out/ECD.txt", "/out/ECD_BKP.txt", "/out/ECD070320260905.txt"},
      {"/out/ecd.txt.txt", "/out/ecd_BKP.txt.txt", "/out/ecd070320260905.txt.txt"},
      {"/out/ECD.TXT", "/out/ECD.TXT_BKP.txt", "/out/ECD.TXT070320260905.txt"},
      {"/out/arquivo", "/out/arquivo_BKP.txt", "/out/arquivo070320260905.txt"},
      {"/out/old_bkp.TXT", "/out/old_bkp.TXT_BKP.txt", "/out/old070320260905.txt070320260905.txt"},
      {"/a.txt.d/ECD.txt", "/a.txt.d/ECD_BKP.txt", "/a.txt.d/ECD070320260905.txt"},  // folders keep their names
      {"ECD.txt", "ECD_BKP.txt", "ECD070320260905.txt"},
  };
  for (const auto& c : cases) {
    SpedFileNames names(c.target);
    EXPECT_EQ(names.target(), c.target);
    EXPECT_EQ(names.working(), c.working) << c.target;
    EXPECT_EQ(names.temporary(kNow), c.temporary) << c.target;
  }
  EXPECT_THROW(SpedFileNames("/out/"), std::invalid_argument);
}

TEST(SpedFile, TargetWithoutLowerCaseTxtIsReplacedAsAWhole) {
  ScratchFolder folder;
  SpedFileNames names(folder / "ECD.TXT");
  writeBytes(names.target(), "old file");
  auto writer = SpedWriter::toFile(names.working());
  const Written w = writeExample(writer);
  writer.close();
  ASSERT_TRUE(substitute(names, writer, w).succeeded);
  EXPECT_THAT(folder.files(), ElementsAre("ECD.TXT"));
  EXPECT_THAT(readBytes(names.target()), ::testing::EndsWith("|9999|110|\r\n"));
}

TEST(SpedFile, FailedSubstitutionKeepsTheWorkingFileAndTheOldTarget) {
  ScratchFolder folder;
  SpedFileNames names(folder / "ECD.txt");
  writeBytes(names.target(), "previous run");
  auto writer = SpedWriter::toFile(names.working());
  const Written w = writeExample(writer);
  writer.close();
  const std::string working = readBytes(names.working());

  // The temporary file's place is taken by a folder: the pass cannot create it.
  std::filesystem::create_directory(names.temporary(kNow));
  const auto outcome = substitute(names, writer, w);
  EXPECT_FALSE(outcome.succeeded);
  EXPECT_THAT(outcome.error, ::testing::HasSubstr(std::strerror(EISDIR)));
  EXPECT_EQ(readBytes(names.target()), "previous run");
  EXPECT_EQ(readBytes(names.working()), working);  // placeholders intact for a substitution by hand
  EXPECT_EQ(manualSubstitutionMessage(w.block9.fileLines, writer.blockLines('I'), w.block9.lines9900),
            "Erro ao Substituir totalizadores do arquivo, devido ao tamanho do mesmo. \r"
            "Substitua manualmente as palavras \"QTD_LIN_I030\"  por 110\r, \"QTD_LIN_J900\" por 110\r"
            ", \"QTD_LIN_I990\" por 60\r, \"QTD_LIN_9900\" por 23");
}

// Every write, close and open of every file may fail: whichever does, the
// target keeps its old content or holds the complete new file, never a part.
TEST(SpedFile, NoPartialTargetWhateverWriteFails) {
  ScratchFolder folder;
  SpedFileNames names(folder / "ECD.txt");
  std::string expected;
  for (int failAt = 1;; ++failAt) {
    writeBytes(names.target(), "previous run");
    Countdown countdown{failAt};
    const CountdownFiles files(countdown);
    bool completed = false;
    try {
      SpedWriter writer(files.create(names.working()), {.bufferBytes = 512});
      const Written w = writeExample(writer);
      writer.close();
      completed = substitute(names, writer, w, files).succeeded;
    } catch (const std::system_error& error) {
      EXPECT_STREQ(error.code().message().c_str(), std::strerror(ENOSPC));
    }
    const std::string target = readBytes(names.target());
    if (countdown.calls < failAt) {  // nothing failed: the last round
      ASSERT_TRUE(completed);
      EXPECT_THAT(target, ::testing::EndsWith("|9999|110|\r\n"));
      EXPECT_THAT(folder.files(), ElementsAre("ECD.txt"));
      EXPECT_GT(failAt, 10);
      break;
    }
    EXPECT_FALSE(completed) << failAt;
    EXPECT_EQ(target, "previous run") << failAt;
    EXPECT_FALSE(std::filesystem::exists(names.temporary(kNow))) << failAt;
  }
}

TEST(SpedFile, ReplaceMovesOverAnExistingFileOrLeavesItAlone) {
  ScratchFolder folder;
  writeBytes(folder / "new.txt", "new");
  writeBytes(folder / "ECD.txt", "old");
  systemFiles().replace(folder / "new.txt", folder / "ECD.txt");
  EXPECT_EQ(readBytes(folder / "ECD.txt"), "new");
  EXPECT_THAT(folder.files(), ElementsAre("ECD.txt"));
  EXPECT_THROW(systemFiles().replace(folder / "missing.txt", folder / "ECD.txt"), std::system_error);
  EXPECT_EQ(readBytes(folder / "ECD.txt"), "new");

  // A refused replacement (a folder under the name) names both files and keeps the new one.
  std::filesystem::create_directories(folder / "busy" / "inside");
  try {
    systemFiles().replace(folder / "ECD.txt", folder / "busy");
    ADD_FAILURE() << "replaced a folder";
  } catch (const std::system_error& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("busy"));
  }
  EXPECT_EQ(readBytes(folder / "ECD.txt"), "new");
}

TEST(SpedFile, ReplaceWithContentWritesTheWholeFileOrNothing) {
  ScratchFolder folder;
  writeBytes(folder / "ECD.txt", "old");
  for (int failAt = 1; failAt <= 3; ++failAt) {  // create, write, close
    Countdown countdown{failAt};
    EXPECT_THROW(replaceWithContent(CountdownFiles(countdown), folder / "ECD.txt", "new"), std::system_error);
    EXPECT_EQ(readBytes(folder / "ECD.txt"), "old") << failAt;
    EXPECT_THAT(folder.files(), ElementsAre("ECD.txt")) << failAt;
  }
  replaceWithContent(systemFiles(), folder / "ECD.txt", "new");
  EXPECT_EQ(readBytes(folder / "ECD.txt"), "new");
  EXPECT_THAT(folder.files(), ElementsAre("ECD.txt"));
}

// A token named for no line is replaced wherever it occurs, on every line.
TEST(SpedFile, SubstitutionOfATokenForNoLineReplacesEveryOccurrence) {
  ScratchFolder folder;
  SpedFileNames names(folder / "ECD.txt");
  writeBytes(names.working(), "|I030|QTD_LIN_I030|\r\n|J900|QTD_LIN_I030|QTD_LIN_I030|\r\n|9999|3|");
  const std::array<TokenReplacement, 1> replacements = {{{0, "QTD_LIN_I030", "3"}}};
  ASSERT_TRUE(substituteTokens(names, replacements, &fixedClock).succeeded);
  EXPECT_EQ(readBytes(names.target()), "|I030|3|\r\n|J900|3|3|\r\n|9999|3|");
}

// Lines far apart in a file many read buffers long, every line that straddles
// a read buffer's boundary among them, and a last line without a line break.
TEST(SpedFile, SubstitutionFindsItsLinesAnywhereInALargeFile) {
  ScratchFolder folder;
  SpedFileNames names(folder / "ECF.txt");
  constexpr int kLines = 30000;
  constexpr std::size_t kReadBuffer = 1 << 16;
  std::string content;
  std::string expected;
  std::vector<TokenReplacement> replacements;
  for (int line = 1; line <= kLines; ++line) {
    const std::string lead = "|X|" + std::string(static_cast<std::size_t>(line % 37), 'a') + "|";
    const std::string end = line == kLines ? "" : "\r\n";
    const std::string text = lead + "QTD|QTD|" + end;
    const std::size_t first = content.size();
    const std::size_t last = first + text.size() - 1;
    if (line % 997 == 0 || line == 1 || line == kLines || first / kReadBuffer != last / kReadBuffer) {
      replacements.push_back({line, "QTD", std::to_string(line)});
      expected += lead + std::to_string(line) + "|QTD|" + end;
    } else {
      expected += text;
    }
    content += text;
  }
  writeBytes(names.working(), content);
  ASSERT_GT(content.size(), 10 * kReadBuffer);
  ASSERT_TRUE(substituteTokens(names, replacements, &fixedClock).succeeded);
  EXPECT_TRUE(readBytes(names.target()) == expected);
  EXPECT_THAT(folder.files(), ElementsAre("ECF.txt"));
}
