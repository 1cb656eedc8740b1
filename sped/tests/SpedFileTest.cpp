// A whole small file through the shared pieces: lines, block 9, the
// substitution pass and the names of the files involved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include <sys/stat.h>


#include "MemorySink.h"
#include "SpedTestFiles.h"
#include "sped/Block9.h"
#include "sped/OutputFile.h"
#include "sped/OutputFiles.h"
#include "sped/StaleRunFiles.h"
#include "sped/TargetCheck.h"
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

// A fixed clock, so temporary names end in "-070320260905.txt" (day, month, year, hour and minute
// of kNow).
const DateTime kNow(Date(2026, 3, 7), 9, 5, 59);
DateTime fixedClock() { return kNow; }

// The physical line numbers that write returned for the three lines holding placeholders, and the
// block 9 totals, all needed by the substitution pass.
struct Written {
  std::int64_t lineI030 = 0;
  std::int64_t lineI990 = 0;
  std::int64_t lineJ900 = 0;
  Block9Totals block9;
};

void repeat(SpedWriter& writer, std::string_view code, int times) {
  // The fields are the index and "x", so the second J930 reads "|J930|1|x|".
  for (int i = 0; i < times; ++i) writer.write(code, i, "x");
}

// 4 lines in block 0, 60 in block I, 20 in block J (with a J801 document of
// three lines before J900), no block K, then block 9.
Written writeExample(SpedWriter& writer) {
  // Counts: block 0 has 4 records, block I 3 + 30 + 1 + 25 + 1 = 60, block J 2 + 9 + 4 + 1 + 1 + 2
  // + 1 = 20, so block 9 starts after 84.
  Written w;
  writer.write("0000", "LECD");
  writer.write("0001", 0);
  writer.write("0007", "00", "");
  // writeClosing fills in the block's own count, itself included: "|0990|4|".
  writer.writeClosing("0990");
  writer.write("I001", 0);
  writer.write("I010", "G", "9.00");
  // write returns the physical line number; "QTD_LIN_I030" stays in the file until the
  // substitution pass.
  w.lineI030 = writer.write("I030", "TERMO DE ABERTURA", 1, "DIARIO GERAL", "QTD_LIN_I030", "Empresa Ltda");
  repeat(writer, "I050", 30);
  writer.write("I150", "01012024", "31122024");
  repeat(writer, "I155", 25);
  w.lineI990 = writer.write("I990", "QTD_LIN_I990");
  writer.write("J001", 0);
  writer.write("J005", "01012024", "31122024", 1, " ");
  repeat(writer, "J100", 9);
  repeat(writer, "J150", 4);
  // The document holds two CR LF pairs, so from here on physical lines run two ahead of records.
  writer.begin("J801").field("00").field("Termo de Verificação").document("{\\rtf1 linha 1\r\nlinha 2\r\nQTD_LIN_J900 linha 3}").field("J801FIM").end();
  w.lineJ900 = writer.write("J900", "TERMO DE ENCERRAMENTO", 1, "DIARIO GERAL", "Empresa Ltda", "QTD_LIN_J900");
  repeat(writer, "J930", 2);
  writer.writeClosing("J990");
  // Only codes of the list that were written get a 9900 line; K001 gets none.
  w.block9 = writeBlock9(writer, kRecordList);
  return w;
}

std::vector<std::string> physicalLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  // getline splits at LF only, so each line keeps its CR, which the expectations include.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

SubstitutionOutcome substitute(const SpedFileNames& names, const SpedWriter& writer, const Written& w,
                               const OutputFiles& files = systemFiles()) {
  // I030 and J900 get the file's total lines, I990 the count of block I.
  return SubstituiTotalizadores(names, w.block9.fileLines, writer.blockLines('I'), w.lineI030, w.lineJ900, w.lineI990,
                                std::nullopt, &fixedClock, files);
}

}  // namespace

TEST(SpedFile, Block9CountsAndTheSubstitutedTotals) {
  ScratchFolder folder;
  SpedFileNames names(folder / "ECD.txt");
  auto writer = SpedWriter::toFile(names.working());
  const Written w = writeExample(writer);
  writer.close();

  // 23 9900 lines: the 20 written codes of the list plus 9900, 9990 and 9999. Block 9 holds 9001,
  // those 23, 9990 and 9999: 26. The file holds 84 + 26 = 110 records in 112 physical lines.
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
  // Physical lines count from 1, hence the minus one on the vector index.
  EXPECT_EQ(lines[w.lineI030 - 1], "|I030|TERMO DE ABERTURA|1|DIARIO GERAL|110|Empresa Ltda|\r");
  EXPECT_EQ(lines[w.lineI990 - 1], "|I990|60|\r");
  EXPECT_EQ(lines[w.lineJ900 - 2], "QTD_LIN_J900 linha 3}|J801FIM|\r");  // the document's token stays
  EXPECT_EQ(lines[w.lineJ900 - 1], "|J900|TERMO DE ENCERRAMENTO|1|DIARIO GERAL|Empresa Ltda|110|\r");
  EXPECT_EQ(lines[w.lineJ900 + 1], "|J930|1|x|\r");
  EXPECT_EQ(lines[w.lineJ900 + 2], "|J990|20|\r");
  EXPECT_THAT(bytes, ::testing::HasSubstr("Termo de Verifica\xE7\xE3o"));  // bytes passed through unchanged
  // 9001 carries indicator 0 and the 9900 lines follow the list's order; I050's count is its 30
  // lines.
  EXPECT_THAT(bytes, ::testing::HasSubstr("|9001|0|\r\n|9900|0000|1|\r\n|9900|0001|1|\r\n"));
  EXPECT_THAT(bytes, ::testing::HasSubstr("|9900|I050|30|\r\n"));
  EXPECT_THAT(bytes, ::testing::Not(::testing::HasSubstr("|9900|K001|")));
  EXPECT_THAT(bytes, ::testing::EndsWith("|9900|J990|1|\r\n|9900|9001|1|\r\n|9900|9900|23|\r\n|9900|9990|1|\r\n"
                                         "|9900|9999|1|\r\n|9990|26|\r\n|9999|110|\r\n"));
}

// A third argument of 2 adds two empty fields to every 9900 line. Block 9 has 9001, six 9900
// lines, 9990 and 9999: 9; the file has 2 + 9 = 11.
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

TEST(SpedFile, NamesOfWorkingAndTemporaryFilesAreTheRunsOwn) {
  // Five target forms, with and without folder and extension, one inside a folder whose name ends
  // in ".txt.d".
  for (const char* target : {"/out/ECD.txt", "/out/ECD.TXT", "/out/arquivo", "/a.txt.d/ECD.txt", "ECD.txt"}) {
    SCOPED_TRACE(target);
    const SpedFileNames names(target);
    const SpedFileNames other(target);  // a second run to the same target
    const std::filesystem::path path(target);
    EXPECT_EQ(names.target(), path);
    // Beside the target, named after it, and never another run's.
    EXPECT_EQ(names.working().parent_path(), path.parent_path());
    EXPECT_THAT(names.working().filename().string(), ::testing::StartsWith(path.filename().string() + "."));
    EXPECT_THAT(names.working().filename().string(), ::testing::EndsWith("_BKP.txt"));
    EXPECT_THAT(names.temporary(kNow).filename().string(), ::testing::EndsWith("-070320260905.txt"));
    EXPECT_NE(names.working(), other.working());
    EXPECT_NE(names.temporary(kNow), other.temporary(kNow));
    // Each run knows the other's files as run files of this target, and nothing else.
    for (const auto& file : {other.working(), other.temporary(kNow), names.working()})
      EXPECT_TRUE(names.isRunFile(file.filename().string())) << file;
  }
  const SpedFileNames names("/out/ECD.txt");
  // Names that merely resemble run files are not this target's: the target itself, other suffixes,
  // another target's name, or letters where run names carry digits.
  for (const char* foreign : {"ECD.txt", "ECD.txt.bak", "ECD.txt.1-zz_BKP.txt", "ECD.txt.12-0123456789.txt",
                              "ECF.txt.12-0123456789_BKP.txt", "ECD.txt.x-0123456789_BKP.txt", "ECD_BKP.txt"})
    EXPECT_FALSE(names.isRunFile(foreign)) << foreign;
  EXPECT_TRUE(names.isRunFile("ECD.txt.12-0123456789_BKP.txt"));
  // A target path with no file name is refused at construction.
  EXPECT_THROW(SpedFileNames("/out/"), std::invalid_argument);
}

// Files of runs that died are removed by the next run to the same target; the
// files of a live run, new files and everything else stay.
TEST(SpedFile, StaleFilesOfDeadRunsAreRemoved) {
  ScratchFolder folder;
  const SpedFileNames names(folder / "ECD.txt");
  const SpedFileNames dead(folder / "ECD.txt");
  const SpedFileNames live(folder / "ECD.txt");
  // The candidates are dated five minutes back; the young file, written just now, stays although
  // its name is a run file's.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
  writeBytes(dead.working(), "left by kill -9");
  writeBytes(dead.temporary(kNow), "left by kill -9");
  writeBytes(folder / "ECD.txt.1-0123456789_BKP.txt", "young");
  writeBytes(folder / "ECD.txt", "the target");
  writeBytes(folder / "ECD.txt.bak", "the user's");
  OutputFile running(live.working());  // holds its lock
  for (const auto& file : {dead.working(), dead.temporary(kNow), live.working(), folder.path() / "ECD.txt",
                           folder.path() / "ECD.txt.bak"})
    std::filesystem::last_write_time(file, old);

  // Only the dead run's two files go; the young file, the live run's working file, the target and
  // the .bak remain, four in all.
  EXPECT_EQ(removeStaleRunFiles(names), 2);
  EXPECT_FALSE(std::filesystem::exists(dead.working()));
  EXPECT_FALSE(std::filesystem::exists(dead.temporary(kNow)));
  EXPECT_TRUE(std::filesystem::exists(live.working()));
  EXPECT_EQ(folder.files().size(), 4U);
  running.close();
}

// A refusal must name both the reason and the target's path. The database is recognised by any
// path to it and through a link, and its "-wal" companion too; an existing ordinary file and a new
// name are accepted.
TEST(SpedFile, TargetsThatAreNoPlaceForAFileAreRefused) {
  ScratchFolder folder;
  writeBytes(folder / "erp.db", "database");
  writeBytes(folder / "erp.db-wal", "its journal");
  writeBytes(folder / "ECD.txt", "an older file");
  std::filesystem::create_directory(folder / "pasta");
  std::filesystem::create_symlink(folder / "erp.db", folder / "alias.txt");
  // A FIFO stands for a target that exists but is no ordinary file.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  const auto db = folder / "erp.db";
  struct Case {
    std::filesystem::path target;
    const char* refusal;  // nullptr: accepted
  } cases[] = {
      {folder / "ECD.txt", nullptr},
      {folder / "new.txt", nullptr},
      {folder / "pasta", "é uma pasta"},
      {folder / "fifo", "não é um arquivo comum"},
      {"/dev/null", "não é um arquivo comum"},
      {db, "é o banco de dados do ERP"},
      {folder / "." / "erp.db", "é o banco de dados do ERP"},  // the same file by another path
      {folder / "alias.txt", "é o banco de dados do ERP"},     // and through a link
      {folder / "erp.db-wal", "é o banco de dados do ERP"},
  };
  for (const Case& c : cases) {
    const auto refusal = refuseTarget(c.target, db);
    if (c.refusal == nullptr) {
      EXPECT_EQ(refusal, std::nullopt) << c.target;
    } else {
      ASSERT_TRUE(refusal) << c.target;
      EXPECT_THAT(*refusal, ::testing::HasSubstr(c.refusal));
      EXPECT_THAT(*refusal, ::testing::HasSubstr(c.target.string()));
    }
  }
}

// A link is written through: the file it names gets the new content, the link stays a link.
TEST(SpedFile, ALinkTargetIsFollowed) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "real");
  writeBytes(folder / "real" / "ECD.txt", "old");
  std::filesystem::create_symlink(folder / "real" / "ECD.txt", folder / "link.txt");
  const SpedFileNames names(folder / "link.txt");
  // The target is resolved to the canonical path of the file the link names.
  EXPECT_EQ(names.target(), std::filesystem::canonical(folder / "real" / "ECD.txt"));
  replaceWithContent(systemFiles(), folder / "link.txt", "new");
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.txt"));
  EXPECT_EQ(readBytes(folder / "real" / "ECD.txt"), "new");
}

// With an upper-case extension the substitution still leaves a single file holding the complete
// new content.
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
  // The error carries the system's text for EEXIST.
  EXPECT_THAT(outcome.error, ::testing::HasSubstr(std::strerror(EEXIST)));
  EXPECT_EQ(readBytes(names.target()), "previous run");
  EXPECT_EQ(readBytes(names.working()), working);  // placeholders intact for a substitution by hand
  // The message gives the numbers for a substitution by hand: 110 for I030 and J900, 60 for I990,
  // 23 for 9900.
  EXPECT_EQ(manualSubstitutionMessage(w.block9.fileLines, writer.blockLines('I'), w.block9.lines9900),
            "Erro ao Substituir totalizadores do arquivo, devido ao tamanho do mesmo. \r"
            "Substitua manualmente as palavras \"QTD_LIN_I030\"  por 110\r, \"QTD_LIN_J900\" por 110\r"
            ", \"QTD_LIN_I990\" por 60\r, \"QTD_LIN_9900\" por 23");
}

// Every write, close and open of every file may fail: whichever does, the
// target keeps its old content or holds the complete new file, never a part.
TEST(SpedFile, NoPartialTargetWhateverWriteFails) {
  ScratchFolder folder;
  std::string expected;
  // Round N makes the Nth operation fail: each create, write, close and replace ticks the
  // countdown, and a 512-byte buffer splits the file into many writes so each one gets its turn.
  for (int failAt = 1;; ++failAt) {
    const SpedFileNames names(folder / "ECD.txt");
    writeBytes(names.target(), "previous run");
    Countdown countdown{failAt};
    const CountdownFiles files(countdown);
    bool completed = false;
    try {
      SpedWriter writer(files.create(names.working()), {.bufferBytes = 512});
      const Written w = writeExample(writer);
      writer.close();
      // substitute gets the same counting files, so its own creates, writes and replace can fail
      // as well.
      completed = substitute(names, writer, w, files).succeeded;
    } catch (const std::system_error& error) {
      // Every injected failure reports ENOSPC.
      EXPECT_STREQ(error.code().message().c_str(), std::strerror(ENOSPC));
    }
    const std::string target = readBytes(names.target());
    if (countdown.calls < failAt) {  // nothing failed: the last round
      ASSERT_TRUE(completed);
      EXPECT_THAT(target, ::testing::EndsWith("|9999|110|\r\n"));
      EXPECT_THAT(folder.files(), ElementsAre("ECD.txt"));
      // More than ten operations ran, so the loop failed each of them in turn before this round.
      EXPECT_GT(failAt, 10);
      break;
    }
    EXPECT_FALSE(completed) << failAt;
    EXPECT_EQ(target, "previous run") << failAt;
    // A failed pass leaves no temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(names.temporary(kNow))) << failAt;
    std::filesystem::remove(names.working());  // the run drops what it wrote; not this test's subject
  }
}

// replace moves a file over an existing one, giving it the old one's permissions; a missing source
// throws and leaves the target as it was; a folder in the target's place throws with its name in
// the message and keeps the source.
TEST(SpedFile, ReplaceMovesOverAnExistingFileOrLeavesItAlone) {
  ScratchFolder folder;
  writeBytes(folder / "new.txt", "new");
  writeBytes(folder / "ECD.txt", "old");
  namespace fs = std::filesystem;
  // A distinctive permission set whose survival the check below can see.
  fs::permissions(folder / "ECD.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  systemFiles().replace(folder / "new.txt", folder / "ECD.txt");
  EXPECT_EQ(readBytes(folder / "ECD.txt"), "new");
  // The replaced file keeps the old one's permissions.
  EXPECT_EQ(fs::status(folder / "ECD.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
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
    // Whichever step fails, the old content stays and no scratch file is left.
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
  // A line of 0 ties the replacement to no particular line.
  const std::array<TokenReplacement, 1> replacements = {{{0, "QTD_LIN_I030", "3"}}};
  ASSERT_TRUE(substituteTokens(names, replacements, &fixedClock).succeeded);
  EXPECT_EQ(readBytes(names.target()), "|I030|3|\r\n|J900|3|3|\r\n|9999|3|");
}

// Lines far apart in a file many read buffers long, every line that straddles
// a read buffer's boundary among them, and a last line without a line break.
TEST(SpedFile, SubstitutionFindsItsLinesAnywhereInALargeFile) {
  ScratchFolder folder;
  SpedFileNames names(folder / "ECF.txt");
  // Thirty thousand lines make well over ten 64 KiB read buffers.
  constexpr int kLines = 30000;
  constexpr std::size_t kReadBuffer = 1 << 16;
  std::string content;
  std::string expected;
  std::vector<TokenReplacement> replacements;
  for (int line = 1; line <= kLines; ++line) {
    // The run of "a" grows by one per line and wraps after 36, so lines start at shifting offsets
    // and many of them cross a buffer boundary.
    const std::string lead = "|X|" + std::string(static_cast<std::size_t>(line % 37), 'a') + "|";
    const std::string end = line == kLines ? "" : "\r\n";
    const std::string text = lead + "QTD|QTD|" + end;
    const std::size_t first = content.size();
    const std::size_t last = first + text.size() - 1;
    // Lines chosen: every 997th, the first, the last (without line break) and each whose first and
    // last byte lie in different 64 KiB buffers.
    if (line % 997 == 0 || line == 1 || line == kLines || first / kReadBuffer != last / kReadBuffer) {
      replacements.push_back({line, "QTD", std::to_string(line)});
      // Only the first "QTD" of a chosen line is replaced; the second stays.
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
  // The pass leaves only the target in the folder.
  EXPECT_THAT(folder.files(), ElementsAre("ECF.txt"));
}
