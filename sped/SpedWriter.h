// The SPED line writer: every line of an ECD or ECF file goes through it.
//
// A line is "|" + record code + "|" + each field + "|", then CR LF; an empty
// field leaves nothing between its bars. Values arrive as UTF-8 and leave as
// Windows-1252. Bytes collect in a buffer and reach the sink in large writes,
// so memory stays flat however many lines a run writes.
//
// Counting. Every record adds one to the counter of its record code and to the
// counter of its block (the block is the code's first character: 0, C, I, J,
// K, ..., 9), and one to the total that 9999 reports. Separately the writer
// counts the line breaks it actually writes: a field may hold a document with
// line breaks of its own (J801), and the substitution pass finds records by
// physical line, so the line number returned for a record is the physical line
// on which the record starts (1-based; a physical line ends at LF).
//
// Cleaning. Every field's text has the separator, line breaks and control
// characters replaced by blanks (SpedFormat.h, cleanedText), so no stored text
// can break a record; only a document field (J801's verification term) keeps
// its own line breaks. With trimValues (the ECF's writer) the code and every
// value also lose their leading and trailing blanks before encoding.
//
// States: open (records may be written) → closed (close(): buffer flushed,
// sink closed). A record is begun with begin(), given fields, finished with
// end(); write() does the three at once. A failed write leaves the writer
// unusable: the run stops and the working file is abandoned.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/db/Decimal.h"
#include "platform/db/Value.h"
#include "sped/ByteSink.h"

namespace apuracao::sped {
class GroupFile;
}

namespace apuracao::sped {

struct SpedWriterOptions {
  bool trimValues = false;                 // the ECF trims every value
  std::size_t bufferBytes = std::size_t{1} << 16;  // bytes gathered before each write to the sink
};

class SpedWriter {
 public:
  explicit SpedWriter(std::unique_ptr<ByteSink> sink, SpedWriterOptions options = {});
  // Creates (or truncates) the file; throws std::system_error with the system's message.
  static SpedWriter toFile(const std::filesystem::path& path, SpedWriterOptions options = {});
  // A writer of a record group: its lines wait in an unnamed file in `folder`
  // (GroupFile.h) until append() puts them in their place in another writer.
  static SpedWriter group(const std::filesystem::path& folder, SpedWriterOptions options = {});

  SpedWriter(SpedWriter&&) noexcept = default;
  SpedWriter& operator=(SpedWriter&&) noexcept = default;
  ~SpedWriter() = default;  // an unclosed writer drops its buffer: the run failed

  // One record, field by field. The text forms are those of SpedFormat.h:
  // Decimal in the general number form, Value as fieldText, text as given.
  SpedWriter& begin(std::string_view code);
  SpedWriter& field(std::string_view text);
  SpedWriter& field(const char* text) { return field(std::string_view(text)); }
  SpedWriter& field(const std::string& text) { return field(std::string_view(text)); }
  SpedWriter& field(char single) { return field(std::string_view(&single, 1)); }
  SpedWriter& field(const db::Decimal& number);
  SpedWriter& field(const db::Value& value);
  template <std::integral Integer>
    requires(!std::same_as<Integer, bool> && !std::same_as<Integer, char>)
  SpedWriter& field(Integer number) {
    return integerField(static_cast<std::int64_t>(number));
  }
  // A date as DDMMYYYY (a Value holding a date is written as the query reads it).
  SpedWriter& spedDate(const db::Date& date);
  SpedWriter& emptyField() { return field(std::string_view()); }
  // A field holding a document: written as it is, line breaks included.
  SpedWriter& document(std::string_view text);
  // Ends the line; returns the physical line on which the record starts.
  std::int64_t end();

  // A whole record; returns the physical line on which it starts.
  template <class... Fields>
  std::int64_t write(std::string_view code, const Fields&... fields) {
    begin(code);
    (field(fields), ...);
    return end();
  }
  // A record from a query row's values (the ECF's query-row writer).
  std::int64_t writeValues(std::string_view code, std::span<const db::Value> fields);
  // A block's closing record (0990, J990, ...): its block's lines including itself.
  std::int64_t writeClosing(std::string_view code);
  // Writes a group's lines (a writer made by group(), no record open) here,
  // after ours, as if written here: its records count as ours, per code, per
  // block and in all, and its line numbers follow ours. A group joins once;
  // its file goes then.
  void append(SpedWriter& group);
  // A line that is no record (no bars added, counted by no code): the text as
  // given, encoded, then CR LF. The caller has cleaned it.
  void writeLine(std::string_view utf8Text);

  [[nodiscard]] bool trimsValues() const { return options_.trimValues; }

  // Records written in a block (first character of the code), of one code, in all.
  [[nodiscard]] std::int64_t blockLines(char block) const;
  [[nodiscard]] std::int64_t closingCount(char block) const { return blockLines(block) + 1; }
  [[nodiscard]] std::int64_t recordCount(std::string_view code) const;
  [[nodiscard]] std::int64_t totalLines() const { return totalLines_; }
  // Line breaks written so far: the physical lines of the finished part.
  [[nodiscard]] std::int64_t physicalLines() const { return physicalLines_; }
  // Physical line of the first record with this code, if one was written.
  [[nodiscard]] std::optional<std::int64_t> firstLineOf(std::string_view code) const;

  // Hands the buffered bytes to the sink.
  void flush();
  // Flushes and closes the sink; the writer takes no more records.
  void close();

 private:
  struct RecordStats {
    std::int64_t count = 0;
    std::int64_t firstLine = 0;  // set by the first record of the code that ends
  };
  using RecordMap = std::map<std::string, RecordStats, std::less<>>;
  // A code's entry in records_; entries stay put when the writer moves.
  struct CodeStats {
    std::string_view code;
    RecordStats* stats = nullptr;
  };
  SpedWriter& integerField(std::int64_t number);
  // Ends a field whose text went into the buffer as it is.
  SpedWriter& endField();
  void append(std::string_view utf8);         // a value: trimmed when the options say so
  void appendEncoded(std::string_view utf8);  // as it is, its line breaks counted
  void flushIfFull();
  void requireOpen() const;
  void requireRecord() const;
  CodeStats statsOf(std::string_view code);

  std::unique_ptr<ByteSink> sink_;
  GroupFile* group_ = nullptr;  // sink_, when this writer writes a group
  SpedWriterOptions options_;
  std::string buffer_;
  bool inRecord_ = false;
  bool closed_ = false;
  bool failed_ = false;
  std::int64_t recordLine_ = 0;
  std::int64_t totalLines_ = 0;
  std::int64_t physicalLines_ = 0;
  std::array<std::int64_t, 256> blockLines_{};
  RecordMap records_;
  // The record being written, and the last two codes looked up: streams
  // alternate between two codes (I200 and I250), so most lookups end there.
  CodeStats current_;
  std::array<CodeStats, 2> recent_;
};

}  // namespace apuracao::sped
