/*
 * Defines SpedWriter. A record goes begin, then fields, then end; all of it is appended to
 * buffer_, which goes to the sink once it reaches bufferBytes (checked after each field and line
 * end). Two tallies run side by side: record counts per code, per block and in total, updated at
 * end(); and physicalLines_, the LF bytes actually buffered, including any inside a code or
 * document field. failed_ is raised around every sink write, so a throwing sink leaves it set and
 * requireOpen refuses further use. A group writer keeps a raw pointer to its GroupFile so append()
 * can copy its bytes and merge its counts.
 */
#include "sped/SpedWriter.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "sped/GroupFile.h"
#include "sped/OutputFile.h"
#include "sped/SpedFormat.h"
#include "sped/Windows1252.h"

namespace apuracao::sped {

SpedWriter::SpedWriter(std::unique_ptr<ByteSink> sink, SpedWriterOptions options)
    : sink_(std::move(sink)), options_(options) {
  if (!sink_) throw std::invalid_argument("SPED writer without a sink");
  // The size check runs only after a field or line end has gone in, so the buffer can pass
  // bufferBytes; the slack leaves room for that part.
  buffer_.reserve(options_.bufferBytes + 256);
}

SpedWriter SpedWriter::toFile(const std::filesystem::path& path, SpedWriterOptions options) {
  return SpedWriter(std::make_unique<OutputFile>(path), options);
}

SpedWriter SpedWriter::group(const std::filesystem::path& folder, SpedWriterOptions options) {
  auto file = std::make_unique<GroupFile>(folder);
  GroupFile* bytes = file.get();
  SpedWriter writer(std::move(file), options);
  // Taken from the unique_ptr before the move: the GroupFile itself stays at the same address
  // inside writer's sink_.
  writer.group_ = bytes;
  return writer;
}

// The group is closed so all of its bytes are in its file, and our buffer is flushed so that the
// group's bytes land after ours in the sink.
void SpedWriter::append(SpedWriter& group) {
  requireOpen();
  if (inRecord_) throw std::logic_error("SPED record " + std::string(current_.code) + " not ended before a group");
  if (group.group_ == nullptr) throw std::logic_error("SPED writer appended that is no group, or joined already");
  if (!group.closed_) group.close();
  flush();
  failed_ = true;  // until the sink has taken the group's bytes
  group.group_->copyTo(*sink_);
  failed_ = false;
  for (const auto& [code, stats] : group.records_) {
    if (stats.count == 0) continue;
    RecordStats& ours = *statsOf(code).stats;
    if (ours.count == 0) ours.firstLine = physicalLines_ + stats.firstLine;
    ours.count += stats.count;
  }
  for (std::size_t block = 0; block < blockLines_.size(); ++block) blockLines_[block] += group.blockLines_[block];
  totalLines_ += group.totalLines_;
  physicalLines_ += group.physicalLines_;
  // A cleared group_ makes a second append of the same group throw; resetting the sink releases
  // its file.
  group.group_ = nullptr;
  group.sink_.reset();  // its file goes
}

void SpedWriter::requireOpen() const {
  if (closed_) throw std::logic_error("SPED writer already closed");
  if (failed_) throw std::logic_error("SPED writer stopped by an earlier write error");
}

void SpedWriter::requireRecord() const {
  if (!inRecord_) throw std::logic_error("SPED field outside a record");
}

// Trims when the options ask, then encodes; no cleaning happens here.
void SpedWriter::append(std::string_view utf8) {
  if (options_.trimValues) utf8 = trimmed(utf8);
  appendWindows1252(buffer_, utf8);
}

// Only the bytes just appended are searched for line breaks, so earlier ones are never counted
// twice.
void SpedWriter::appendEncoded(std::string_view utf8) {
  const std::size_t start = buffer_.size();
  appendWindows1252(buffer_, utf8);
  physicalLines_ += std::count(buffer_.begin() + static_cast<std::ptrdiff_t>(start), buffer_.end(), '\n');
}

void SpedWriter::flushIfFull() {
  if (buffer_.size() >= options_.bufferBytes) flush();
}

// The two-entry cache is searched first, then the map, where an unknown code gets a zeroed entry.
// The view points at the map's key, which stays where it is as long as the entry does. The newest
// lookup goes to slot 0 and the older one moves to slot 1.
SpedWriter::CodeStats SpedWriter::statsOf(std::string_view code) {
  for (const CodeStats& recent : recent_)
    if (recent.stats != nullptr && recent.code == code) return recent;
  auto entry = records_.find(code);
  if (entry == records_.end()) entry = records_.emplace(std::string(code), RecordStats{}).first;
  const CodeStats found{entry->first, &entry->second};
  recent_[1] = recent_[0];
  recent_[0] = found;
  return found;
}

SpedWriter& SpedWriter::begin(std::string_view code) {
  requireOpen();
  if (inRecord_)
    throw std::logic_error("SPED record " + std::string(current_.code) + " not ended before " + std::string(code));
  if (options_.trimValues) code = trimmed(code);
  if (code.empty()) throw std::invalid_argument("SPED record without a code");
  current_ = statsOf(code);
  inRecord_ = true;
  // The record starts on the line after every break counted so far.
  recordLine_ = physicalLines_ + 1;
  buffer_.push_back('|');
  const std::size_t start = buffer_.size();
  append(code);
  // A code is trimmed but not cleaned, so any line breaks it carries are counted.
  physicalLines_ += std::count(buffer_.begin() + static_cast<std::ptrdiff_t>(start), buffer_.end(), '\n');
  buffer_.push_back('|');
  flushIfFull();
  return *this;
}

// Without trimming, cleaning and encoding take one pass; with trimming, cleaning comes first,
// because trimming must see the blanks that cleaning made.
SpedWriter& SpedWriter::field(std::string_view text) {
  requireRecord();
  // Cleaned text holds no line break: nothing to count. Trimming comes after
  // cleaning (a separator at the end becomes a blank, then goes).
  if (!options_.trimValues)
    appendCleanedWindows1252(buffer_, text);
  else if (!needsCleaning(text))
    append(text);
  else
    append(cleanedText(text));
  return endField();
}

SpedWriter& SpedWriter::endField() {
  buffer_.push_back('|');
  flushIfFull();
  return *this;
}

// Line breaks in the document are counted so that the line numbers of later records stay right.
SpedWriter& SpedWriter::document(std::string_view text) {
  requireRecord();
  const std::size_t start = buffer_.size();
  append(text);
  physicalLines_ += std::count(buffer_.begin() + static_cast<std::ptrdiff_t>(start), buffer_.end(), '\n');
  return endField();
}

SpedWriter& SpedWriter::integerField(std::int64_t number) {
  requireRecord();
  // 24 bytes hold any int64, at most 20 characters with its sign.
  std::array<char, 24> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  buffer_.append(digits.data(), written.ptr);
  return endField();
}

SpedWriter& SpedWriter::spedDate(const db::Date& date) {
  requireRecord();
  appendCompactDate(buffer_, date);
  return endField();
}

SpedWriter& SpedWriter::field(const db::Decimal& number) {
  requireRecord();
  appendGeneralNumber(buffer_, number);
  return endField();
}

// A decimal, an integer or text goes to its own writer. Any other kind becomes fieldText's form
// and is cleaned like text.
SpedWriter& SpedWriter::field(const db::Value& value) {
  if (const auto* decimal = value.get<db::Decimal>()) return field(*decimal);
  if (const auto* integer = value.get<std::int64_t>()) return integerField(*integer);
  if (const auto* text = value.get<std::string>()) return field(std::string_view(*text));
  return field(std::string_view(fieldText(value)));
}

std::int64_t SpedWriter::end() {
  if (!inRecord_) throw std::logic_error("SPED line ended outside a record");
  buffer_.append("\r\n");
  ++physicalLines_;
  inRecord_ = false;
  ++totalLines_;
  // Indexed by the code's first byte; begin has rejected an empty code, so front() exists.
  ++blockLines_[static_cast<unsigned char>(current_.code.front())];
  RecordStats& stats = *current_.stats;
  // Only the first record of a code that ends sets firstLine, taken from the line saved in begin.
  if (stats.count++ == 0) stats.firstLine = recordLine_;
  flushIfFull();
  return recordLine_;
}

std::int64_t SpedWriter::writeValues(std::string_view code, std::span<const db::Value> fields) {
  begin(code);
  for (const auto& value : fields) field(value);
  return end();
}

std::int64_t SpedWriter::writeClosing(std::string_view code) {
  if (code.empty()) throw std::invalid_argument("SPED record without a code");
  // The count is taken before the closing record begins and includes it: a block with 10 records
  // gets 11.
  return write(code, closingCount(code.front()));
}

// Counts the physical line but adds nothing to any code, block or total.
void SpedWriter::writeLine(std::string_view utf8Text) {
  requireOpen();
  if (inRecord_)
    throw std::logic_error("SPED record " + std::string(current_.code) + " not ended before a plain line");
  appendEncoded(utf8Text);
  buffer_.append("\r\n");
  ++physicalLines_;
  flushIfFull();
}

std::int64_t SpedWriter::blockLines(char block) const { return blockLines_[static_cast<unsigned char>(block)]; }

std::int64_t SpedWriter::recordCount(std::string_view code) const {
  auto stats = records_.find(code);
  return stats == records_.end() ? 0 : stats->second.count;
}

std::optional<std::int64_t> SpedWriter::firstLineOf(std::string_view code) const {
  auto stats = records_.find(code);
  // A count of zero means the entry was made by begin without a matching end, or by a merge; it
  // has no line yet.
  if (stats == records_.end() || stats->second.count == 0) return std::nullopt;
  return stats->second.firstLine;
}

void SpedWriter::flush() {
  requireOpen();
  if (buffer_.empty()) return;
  // If the sink throws, failed_ stays set and the buffer is kept, and every later call that checks
  // requireOpen refuses.
  failed_ = true;  // until the sink has taken the bytes
  sink_->write(buffer_);
  failed_ = false;
  buffer_.clear();
}

void SpedWriter::close() {
  requireOpen();
  if (inRecord_) throw std::logic_error("SPED record " + std::string(current_.code) + " not ended before close");
  flush();
  // Marked closed before the sink closes, so a throwing sink close still leaves the writer closed.
  closed_ = true;
  sink_->close();
}

}  // namespace apuracao::sped
