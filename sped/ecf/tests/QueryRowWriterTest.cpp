// The query-row writer's modes, counts and end marker, on rows as the ECF's
// statements give them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/Date.h"
#include "platform/db/Decimal.h"
#include "sped/SpedWriter.h"
#include "sped/ecf/QueryRowWriter.h"
#include "sped/tests/MemorySink.h"

namespace apuracao::sped::ecf {
namespace {

// One call of GravaLinhaSPED and the line it must write: the row, the column count (0 and -1 here
// read up to the "#FIM#" marker, a positive count takes that many columns), the separator and the
// mode.
struct RowCase {
  const char* name;
  std::vector<db::Value> row;
  int count;
  const char* separator;
  int mode;
  const char* line;  // without CR LF
};

// Mode 1 puts a separator before each value and one after the last, trimming values; mode 0 puts
// separators only between values and keeps blanks; mode 9 trims and drops the leading separator;
// mode 3 keeps values as they are, each followed by the separator. With a blank separator, " A  B
// " is " " + "A" + " " + " B " + " ": nothing trimmed.
TEST(GravaLinhaSPED, WritesTheColumnsItIsAskedForInEachMode) {
  const db::Value date = db::Date(2024, 3, 31);
  const std::vector<RowCase> cases = {
      {"up to the end marker", {"J001", "0", "#FIM#", date}, 0, "|", 1, "|J001|0|"},
      {"a single blank is an empty field", {"0010", " ", "N", "#FIM#"}, 0, "|", 1, "|0010||N|"},
      {"values are trimmed", {" K030 ", " T01  ", "#FIM#"}, -1, "|", 1, "|K030|T01|"},
      {"numbers in the general form", {"L100", db::Decimal::fromText("1500.50"), std::int64_t{7}, "#FIM#"}, 0, "|",
       1, "|L100|1500,5|7|"},
      {"a null is empty", {"Y600", db::Value(), "#FIM#"}, 0, "|", 1, "|Y600||"},
      {"a count takes the first columns only", {"M030", "01012024", "31032024", "T01", "x"}, 4, "|", 1,
       "|M030|01012024|31032024|T01|"},
      {"a bar inside a value never splits the field", {"0930", "Silva | Filhos", "#FIM#"}, 0, "|", 1,
       "|0930|Silva   Filhos|"},
      {"mode 0 with a count: no separator at the end", {"A", "B"}, 2, "|", 0, "A|B"},
      {"mode 0 keeps the blanks", {" A ", "B"}, 2, "|", 0, " A |B"},
      {"mode 9: trimmed, no leading separator", {"A", " B "}, 2, "|", 9, "A|B|"},
      {"another mode: as they are, each followed by the separator", {" A", "B"}, 2, "|", 3, " A|B|"},
      {"mode 1 with another separator", {"A", " B "}, 2, ";", 1, ";A;B;"},
      {"a blank separator does not trim", {"A", " B "}, 2, " ", 1, " A  B  "},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    // Each case gets a fresh writer on a fresh buffer, with trimValues set as GravaLinhaSPED
    // requires.
    SpedWriter writer(std::make_unique<testing::MemorySink>(bytes), SpedWriterOptions{.trimValues = true});
    GravaLinhaSPED(c.row, c.count, c.separator, c.mode, writer);
    writer.close();
    // Every mode ends the line with CR LF.
    EXPECT_EQ(bytes, std::string(c.line) + "\r\n");
  }
}

// Two K155 rows count as records under their code and block K; the mode 0 line "A|B" adds a
// physical line but no record, so the totals stay at 2 while physical lines reach 3.
TEST(GravaLinhaSPED, CountsItsSpedLinesUnderTheirRecordCode) {
  std::string bytes;
  SpedWriter writer(std::make_unique<testing::MemorySink>(bytes), SpedWriterOptions{.trimValues = true});
  const std::vector<db::Value> row = {"K155", "1.1.01", "#FIM#"};
  GravaLinhaSPED(row, 0, "|", 1, writer);
  GravaLinhaSPED(row, 0, "|", 1, writer);
  GravaLinhaSPED(std::vector<db::Value>{"A", "B"}, 2, "|", 0, writer);
  EXPECT_EQ(writer.recordCount("K155"), 2);
  EXPECT_EQ(writer.blockLines('K'), 2);
  EXPECT_EQ(writer.totalLines(), 2);  // a plain line is no record
  EXPECT_EQ(writer.physicalLines(), 3);
}

// Without the "#FIM#" marker a count of 0 reads past the row's end, and a count of 3 asks for more
// than its two columns: both throw out_of_range and write no line.
TEST(GravaLinhaSPED, ARowWithoutItsEndMarkerOrWithTooFewColumnsIsAnError) {
  std::string bytes;
  SpedWriter writer(std::make_unique<testing::MemorySink>(bytes), SpedWriterOptions{.trimValues = true});
  EXPECT_THROW(GravaLinhaSPED(std::vector<db::Value>{"J001", "0"}, 0, "|", 1, writer), std::out_of_range);
  EXPECT_THROW(GravaLinhaSPED(std::vector<db::Value>{"J001", "0"}, 3, "|", 1, writer), std::out_of_range);
  EXPECT_EQ(writer.totalLines(), 0);
  // The ECF's SPED lines need a writer that trims.
  SpedWriter untrimmed(std::make_unique<testing::MemorySink>(bytes));
  EXPECT_THROW(GravaLinhaSPED(std::vector<db::Value>{"J001", "#FIM#"}, 0, "|", 1, untrimmed), std::logic_error);
}

}  // namespace
}  // namespace apuracao::sped::ecf
