/*
 * Exercises SpedWriter through an in-memory sink or files in a scratch folder. It covers record
 * layout with bars, CR LF and Windows-1252 bytes, per-block, per-code and total counts, record and
 * physical line numbers, and joining a group written apart. It also checks trimming, cleaning,
 * streaming through a bounded buffer, file and disk errors, and misuse. Most tests build writers
 * with memoryWriter over a caller-owned string and compare that string after close.
 */
#include "sped/SpedWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "MemorySink.h"
#include "SpedTestFiles.h"

using apuracao::db::Date;
using apuracao::db::Decimal;
using apuracao::db::Value;
using apuracao::sped::SpedWriter;
using apuracao::sped::SpedWriterOptions;
using apuracao::sped::testing::MemorySink;
namespace testing_files = apuracao::sped::testing;

namespace {

// When a counter is given, it is handed to the MemorySink; the streaming test reads it.
SpedWriter memoryWriter(std::string& bytes, SpedWriterOptions options = {}, int* writes = nullptr) {
  return SpedWriter(std::make_unique<MemorySink>(bytes, writes), options);
}

}  // namespace

TEST(SpedWriter, WritesBarsFieldsAndCrLfInWindows1252) {
  std::string bytes;
  auto writer = memoryWriter(bytes);
  // write takes mixed values: a Date prints as dd/mm/yyyy, an empty Value as an empty field, a
  // Decimal in the general number form, and integers and chars as they are.
  writer.write("0000", "LECD", Date(2024, 1, 1), Value(), Decimal::fromText("1234.50"), std::int64_t{7}, 'N');
  const std::vector<Value> row = {Value("São Paulo"), Value(), Value("a|b"), Value(Decimal::fromText("-0.5")), Value(3)};
  writer.writeValues("0007", row);
  // The begin/field/emptyField/end chain gives the same layout as write, one field at a time.
  writer.begin("I030").field("TERMO DE ABERTURA").emptyField().field("QTD_LIN_I030").end();
  writer.close();
  EXPECT_EQ(bytes,
            "|0000|LECD|01/01/2024||1234,5|7|N|\r\n"
            "|0007|S\xE3o Paulo||a b|-0,5|3|\r\n"  // the separator inside a value is cleaned
            "|I030|TERMO DE ABERTURA||QTD_LIN_I030|\r\n");
}

TEST(SpedWriter, CountsRecordsPerBlockPerCodeAndInAll) {
  std::string bytes;
  auto writer = memoryWriter(bytes);
  writer.write("0000", "x");
  writer.write("0001", 0);
  writer.write("0007", "a");
  writer.write("0007", "b");
  // writeClosing returns the block's line count including itself: 0000, 0001, two 0007 and 0990
  // make 5.
  EXPECT_EQ(writer.writeClosing("0990"), 5);
  writer.write("C001", 0);
  writer.write("C040", 1);
  writer.writeClosing("C990");
  writer.write("M001", 0);
  writer.writeClosing("M990");

  EXPECT_EQ(writer.blockLines('0'), 5);
  EXPECT_EQ(writer.blockLines('C'), 3);
  EXPECT_EQ(writer.blockLines('M'), 2);
  EXPECT_EQ(writer.blockLines('K'), 0);
  EXPECT_EQ(writer.recordCount("0007"), 2);
  EXPECT_EQ(writer.recordCount("I001"), 0);
  // The total spans all blocks: 5 + 3 + 2 = 10.
  EXPECT_EQ(writer.totalLines(), 10);
  EXPECT_EQ(writer.firstLineOf("0007"), 3);
  EXPECT_EQ(writer.firstLineOf("C040"), 7);
  EXPECT_FALSE(writer.firstLineOf("I030"));
  writer.close();
  EXPECT_THAT(bytes, ::testing::HasSubstr("|0990|5|\r\n|C001|0|\r\n|C040|1|\r\n|C990|3|\r\n|M001|0|\r\n|M990|2|\r\n"));
}

TEST(SpedWriter, LineNumbersArePhysicalWhenAFieldHoldsLineBreaks) {
  std::string bytes;
  auto writer = memoryWriter(bytes);
  writer.write("J001", 0);
  EXPECT_EQ(writer.begin("J801").document("{\\rtf1\r\nline two\r\nline three}").field("x").end(), 2);
  EXPECT_EQ(writer.write("J900", "QTD_LIN_J900"), 5);
  EXPECT_EQ(writer.firstLineOf("J900"), 5);
  // totalLines counts records (3); physicalLines counts CR LF-ended lines (5).
  EXPECT_EQ(writer.totalLines(), 3);  // records, as 9999 counts them
  EXPECT_EQ(writer.physicalLines(), 5);
  writer.close();
}

// A group written apart (on another thread, say) and joined in its place is
// the same file, with the same counts and line numbers, as one written in order.
TEST(SpedWriter, AGroupWrittenApartJoinsInItsPlace) {
  testing_files::ScratchFolder folder;
  const auto head = [](SpedWriter& w) {
    w.write("0000", "x");
    w.begin("J801").document("one\r\ntwo").end();  // two physical lines
  };
  const auto group = [](SpedWriter& w) {
    // 3000 records far exceed the 1024-byte buffer, so the group must spill to its file in the
    // folder.
    for (int i = 0; i < 3000; ++i) w.write(i % 2 == 0 ? "I200" : "I250", i, Decimal::fromText("10.50"));
    w.begin("J801").document("a\r\nb").end();
  };
  const auto tail = [](SpedWriter& w) {
    w.write("I250", "last");
    w.writeClosing("I990");
  };
  std::string inOrder;
  auto reference = memoryWriter(inOrder);
  head(reference);
  group(reference);
  tail(reference);

  std::string joined;
  auto writer = memoryWriter(joined);
  // The group is filled before head is written, yet its line numbers must match the reference. So
  // its positions are resolved against whatever precedes it when it is appended.
  auto apart = SpedWriter::group(folder.path(), {.bufferBytes = 1024});
  group(apart);
  head(writer);
  writer.append(apart);
  // A second append of the same group is refused.
  EXPECT_THROW(writer.append(apart), std::logic_error) << "a group joins once";
  tail(writer);
  for (const char* code : {"0000", "I200", "I250", "J801", "I990"}) {
    EXPECT_EQ(writer.recordCount(code), reference.recordCount(code)) << code;
    EXPECT_EQ(writer.firstLineOf(code), reference.firstLineOf(code)) << code;
  }
  EXPECT_EQ(writer.blockLines('I'), reference.blockLines('I'));
  EXPECT_EQ(writer.totalLines(), reference.totalLines());
  EXPECT_EQ(writer.physicalLines(), reference.physicalLines());
  reference.close();
  writer.close();
  EXPECT_EQ(joined, inOrder);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "the group's file has no name";
}

TEST(SpedWriter, TrimsEveryValueOnlyWhenAsked) {
  std::string ecd;
  std::string ecf;
  auto untrimmed = memoryWriter(ecd);
  // With trimValues, leading and trailing blanks are removed, so a field holding only a space
  // becomes empty.
  auto trimming = memoryWriter(ecf, {.trimValues = true});
  for (auto* writer : {&untrimmed, &trimming}) {
    writer->write(" J001 ", " 0 ", " ", "\tA B\t");
    writer->close();
  }
  EXPECT_EQ(ecd, "| J001 | 0 | | A B |\r\n");  // a tab is a control character: a blank
  EXPECT_EQ(ecf, "|J001|0||A B|\r\n");
}

// A stored text cannot end a field or a line early, or forge a record.
TEST(SpedWriter, CleansEveryFieldOfSeparatorsAndLineBreaks) {
  std::string bytes;
  auto writer = memoryWriter(bytes);
  // The stored text tries to close the record and forge another. Each bar, CR, LF, \x01 and NUL
  // becomes a blank, so "|\r\n|" turns into four blanks and the record stays on one line.
  writer.write("0000", "Empresa|9999|1|\r\n|0000|X", Value("linha\ncom\rquebras\x01"), std::string_view("a\0b", 3));
  writer.close();
  EXPECT_EQ(bytes, std::string("|0000|Empresa 9999 1    0000 X|linha com quebras |a b|\r\n"));
  EXPECT_EQ(writer.totalLines(), 1);
  EXPECT_EQ(writer.physicalLines(), 1);
}

TEST(SpedWriter, StreamsThroughItsBufferInsteadOfHoldingTheFile) {
  std::string bytes;
  int writes = 0;
  auto writer = memoryWriter(bytes, {.bufferBytes = 4096}, &writes);
  // Each line is 24 bytes, so 240000 bytes pass through a 4096-byte buffer and must reach the sink
  // many times before close.
  for (int i = 0; i < 10000; ++i) writer.write("I250", "1.01.001", Decimal::fromText("10.50"), "D");
  EXPECT_GT(writes, 10);  // the sink received the lines while they were being written
  writer.close();
  EXPECT_EQ(bytes.size(), 10000 * std::string("|I250|1.01.001|10,5|D|\r\n").size());
}

TEST(SpedWriter, FileErrorsCarryThePathAndTheSystemMessage) {
  testing_files::ScratchFolder folder;
  const auto missing = folder / "no-such-folder/ECD_BKP.txt";
  try {
    // The parent folder does not exist, so opening fails with ENOENT.
    SpedWriter::toFile(missing);
    FAIL() << "opened a file in a missing folder";
  } catch (const std::system_error& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr(missing.string()));
    EXPECT_THAT(error.what(), ::testing::HasSubstr(std::strerror(ENOENT)));
  }
  // A run's file is always new: an existing file, a device or a link under
  // the name is never written through.
  testing_files::writeBytes(folder / "mine.txt", "the user's own file");
  std::filesystem::create_symlink(folder / "mine.txt", folder / "link.txt");
  // An existing file, a symlink to it and a device are each refused, and the file's contents must
  // come through unchanged.
  for (const auto& taken : {folder / "mine.txt", folder / "link.txt", std::filesystem::path("/dev/null")})
    EXPECT_THROW(SpedWriter::toFile(taken), std::system_error) << taken;
  EXPECT_EQ(testing_files::readBytes(folder / "mine.txt"), "the user's own file");
}

// A full disk while writing: the system's reason, and the writer takes no more lines.
TEST(SpedWriter, AFullDiskStopsTheWriter) {
  struct FullDisk final : apuracao::sped::ByteSink {
    void write(std::string_view) override { throw std::system_error(ENOSPC, std::generic_category(), "ECD.txt"); }
    void close() override {}
  };
  // With a 16-byte buffer, the sink is reached early. The failure may surface in a write or at
  // close, so both sit inside the try.
  SpedWriter full(std::make_unique<FullDisk>(), {.bufferBytes = 16});
  try {
    for (int i = 0; i < 10000; ++i) full.write("I250", "0123456789");
    full.close();
    FAIL() << "wrote to a full disk";
  } catch (const std::system_error& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr(std::strerror(ENOSPC)));
  }
  // After the sink fails, the writer refuses further lines with logic_error.
  EXPECT_THROW(full.write("I250", "x"), std::logic_error);
}

TEST(SpedWriter, RefusesMisuse) {
  std::string bytes;
  auto writer = memoryWriter(bytes);
  // The following calls are refused in turn: a field with no open record, an empty record code, a
  // nested begin, and a close while a record is open. After close, any further write is refused.
  EXPECT_THROW(writer.field("x"), std::logic_error);
  EXPECT_THROW(writer.begin(""), std::invalid_argument);
  writer.begin("0000");
  EXPECT_THROW(writer.begin("0001"), std::logic_error);
  EXPECT_THROW(writer.close(), std::logic_error);
  writer.end();
  writer.close();
  EXPECT_THROW(writer.write("0001", 0), std::logic_error);
}
