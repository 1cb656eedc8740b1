/*
 * Splits a SPED file, from memory or from disk, into physical lines at LF, joins them into records
 * and passes each record with its first line number to SpedChecker, whose report is returned.
 * RecordAssembler holds the only state, a J801 or Y800 record whose embedded document spans
 * several lines until its end mark arrives, and it reports line endings other than CR LF. Both
 * entry points number lines from 1 and call assembler.finish before checker.finish, so an unclosed
 * document is still reported and checked.
 */
#include "sped/check/CheckSpedFile.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

namespace apuracao::sped::check {
namespace {

// The code of a record whose document may hold line breaks, and its end mark.
std::string_view documentEnd(std::string_view record) {
  if (record.starts_with("|J801|")) return "|J801FIM|";
  if (record.starts_with("|Y800|")) return "|Y800FIM|";
  return {};
}

// Physical lines → records → the checker.
class RecordAssembler {
 public:
  explicit RecordAssembler(SpedChecker& checker) : checker_(checker) {}

  // One physical line without its LF; `line` is its number.
  void line(std::string_view text, std::int64_t line, bool endedByLf) {
    // A CR before the LF belongs to the line ending, but on a document's inner lines it is kept as
    // content.
    const bool hasCr = text.ends_with('\r');
    if (!pending_.empty()) {
      // A document's own line breaks are its content; only the record's last line must end with CR LF.
      const std::string_view body = hasCr ? text.substr(0, text.size() - 1) : text;
      pending_ += '\n';
      // The end mark is matched with the CR removed, and only the closing line's ending is
      // checked.
      if (body.ends_with(end_)) {
        pending_ += body;
        checkEnd(line, hasCr, endedByLf);
        flush();
      } else {
        pending_ += text;
      }
      return;
    }
    if (hasCr) text.remove_suffix(1);
    const std::string_view end = documentEnd(text);
    // A J801 or Y800 that ends with its mark on the same line is an ordinary record; otherwise it
    // opens a document and keeps its CR, as inner lines do.
    if (!end.empty() && !text.ends_with(end)) {
      pending_.assign(text);
      if (hasCr) pending_ += '\r';
      end_ = end;
      pendingLine_ = line;
      return;
    }
    checkEnd(line, hasCr, endedByLf);
    checker_.record(text, line);
  }

  void finish() {
    if (pending_.empty()) return;
    // pending_ starts with the bar, so substr(1, 4) is the record code and end_.substr(1, 7) is
    // the mark without its bars, as in J801FIM.
    checker_.report(pendingLine_, "record-format",
                    "the document of " + pending_.substr(1, 4) + " has no " + std::string(end_.substr(1, 7)) +
                        " before the end of the file");
    flush();
  }

 private:
  void checkEnd(std::int64_t line, bool hasCr, bool endedByLf) {
    if (!endedByLf)
      checker_.report(line, "line-end", "the last line has no CR LF");
    else if (!hasCr)
      checker_.report(line, "line-end", "the line ends with LF alone, not CR LF");
  }

  void flush() {
    checker_.record(pending_, pendingLine_);
    pending_.clear();
  }

  SpedChecker& checker_;
  std::string pending_;  // a document record still open
  std::string_view end_;
  std::int64_t pendingLine_ = 0;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

CheckReport checkSpedBytes(std::string_view bytes, CheckOptions options) {
  SpedChecker checker(options);
  RecordAssembler assembler(checker);
  std::int64_t line = 0;
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    const bool endedByLf = lf != std::string_view::npos;
    assembler.line(bytes.substr(0, endedByLf ? lf : bytes.size()), ++line, endedByLf);
    // A final LF leaves bytes empty, so it adds no empty last line.
    bytes.remove_prefix(endedByLf ? lf + 1 : bytes.size());
  }
  assembler.finish();
  return checker.finish();
}

CheckReport checkSpedFile(const std::filesystem::path& path, CheckOptions options) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
  SpedChecker checker(options);
  RecordAssembler assembler(checker);
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::string buffer;   // a partial line carried over from the previous block
  std::string block(kBlock, '\0');
  std::int64_t line = 0;
  for (;;) {
    const std::size_t got = std::fread(block.data(), 1, kBlock, file.get());
    if (got == 0) {
      if (std::ferror(file.get())) throw std::system_error(errno, std::generic_category(), "cannot read " + path.string());
      break;
    }
    std::string_view data(block.data(), got);
    // A line split across blocks waits in buffer until the first LF of a later block completes it.
    for (std::size_t lf; (lf = data.find('\n')) != std::string_view::npos; data.remove_prefix(lf + 1)) {
      if (buffer.empty()) {
        assembler.line(data.substr(0, lf), ++line, true);
      } else {
        buffer.append(data.substr(0, lf));
        assembler.line(buffer, ++line, true);
        buffer.clear();
      }
    }
    buffer.append(data);
  }
  // Bytes after the last LF form a last line without LF, which checkEnd reports.
  if (!buffer.empty()) assembler.line(buffer, ++line, false);
  assembler.finish();
  return checker.finish();
}

}  // namespace apuracao::sped::check
