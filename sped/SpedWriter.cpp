#include "sped/SpedWriter.h"

#include <algorithm>
#include <stdexcept>

#include "sped/OutputFile.h"
#include "sped/SpedFormat.h"
#include "sped/Windows1252.h"

namespace apuracao::sped {

SpedWriter::SpedWriter(std::unique_ptr<ByteSink> sink, SpedWriterOptions options)
    : sink_(std::move(sink)), options_(options) {
  if (!sink_) throw std::invalid_argument("SPED writer without a sink");
  buffer_.reserve(options_.bufferBytes + 256);
}

SpedWriter SpedWriter::toFile(const std::filesystem::path& path, SpedWriterOptions options) {
  return SpedWriter(std::make_unique<OutputFile>(path), options);
}

void SpedWriter::requireOpen() const {
  if (closed_) throw std::logic_error("SPED writer already closed");
  if (failed_) throw std::logic_error("SPED writer stopped by an earlier write error");
}

void SpedWriter::append(std::string_view utf8) { appendEncoded(options_.trimValues ? trimmed(utf8) : utf8); }

void SpedWriter::appendEncoded(std::string_view utf8) {
  const std::size_t start = buffer_.size();
  appendWindows1252(buffer_, utf8);
  physicalLines_ += std::count(buffer_.begin() + static_cast<std::ptrdiff_t>(start), buffer_.end(), '\n');
}

void SpedWriter::flushIfFull() {
  if (buffer_.size() >= options_.bufferBytes) flush();
}

SpedWriter& SpedWriter::begin(std::string_view code) {
  requireOpen();
  if (inRecord_) throw std::logic_error("SPED record " + code_ + " not ended before " + std::string(code));
  if (options_.trimValues) code = trimmed(code);
  if (code.empty()) throw std::invalid_argument("SPED record without a code");
  code_.assign(code);
  inRecord_ = true;
  recordLine_ = physicalLines_ + 1;
  buffer_.push_back('|');
  append(code);
  buffer_.push_back('|');
  flushIfFull();
  return *this;
}

SpedWriter& SpedWriter::field(std::string_view text) {
  if (!needsCleaning(text)) return document(text);
  return document(cleanedText(text));
}

SpedWriter& SpedWriter::document(std::string_view text) {
  if (!inRecord_) throw std::logic_error("SPED field outside a record");
  append(text);
  buffer_.push_back('|');
  flushIfFull();
  return *this;
}

SpedWriter& SpedWriter::field(const db::Decimal& number) { return field(std::string_view(generalNumber(number))); }

SpedWriter& SpedWriter::field(const db::Value& value) { return field(std::string_view(fieldText(value))); }

std::int64_t SpedWriter::end() {
  if (!inRecord_) throw std::logic_error("SPED line ended outside a record");
  buffer_.append("\r\n");
  ++physicalLines_;
  inRecord_ = false;
  ++totalLines_;
  ++blockLines_[static_cast<unsigned char>(code_.front())];
  auto stats = records_.find(code_);
  if (stats == records_.end()) stats = records_.emplace(code_, RecordStats{0, recordLine_}).first;
  ++stats->second.count;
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
  return write(code, closingCount(code.front()));
}

void SpedWriter::writeLine(std::string_view utf8Text) {
  requireOpen();
  if (inRecord_) throw std::logic_error("SPED record " + code_ + " not ended before a plain line");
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
  if (stats == records_.end()) return std::nullopt;
  return stats->second.firstLine;
}

void SpedWriter::flush() {
  requireOpen();
  if (buffer_.empty()) return;
  failed_ = true;  // until the sink has taken the bytes
  sink_->write(buffer_);
  failed_ = false;
  buffer_.clear();
}

void SpedWriter::close() {
  requireOpen();
  if (inRecord_) throw std::logic_error("SPED record " + code_ + " not ended before close");
  flush();
  closed_ = true;
  sink_->close();
}

}  // namespace apuracao::sped
