/*
 * Copies the working file to a temporary file, replacing tokens on chosen physical lines, or on
 * every line when a replacement's line is 0. The temporary file then replaces the target, and the
 * working file is removed. Untargeted bytes go out in whole runs from each read chunk; only target
 * lines are gathered, so memory stays near the largest target line plus one chunk. On any
 * exception the temporary file is removed and the message returned; the working file remains.
 */
#include "sped/TotalSubstitution.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "sped/OutputFile.h"

namespace apuracao::sped {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The search resumes after the inserted value, so a value that holds the token is not replaced
// again.
void replaceEvery(std::string& line, const TokenReplacement& replacement) {
  for (auto pos = line.find(replacement.token); pos != std::string::npos;
       pos = line.find(replacement.token, pos + replacement.value.size()))
    line.replace(pos, replacement.token.size(), replacement.value);
}

void applyReplacements(std::string& line, std::int64_t lineNumber, std::span<const TokenReplacement> replacements) {
  for (const auto& replacement : replacements) {
    // An empty token disables its entry; SubstituiTotalizadores uses this when there is no 9900
    // count.
    if (replacement.token.empty()) continue;
    if (replacement.line == 0) {
      replaceEvery(line, replacement);
    } else if (replacement.line == lineNumber) {
      if (auto pos = line.find(replacement.token); pos != std::string::npos)
        line.replace(pos, replacement.token.size(), replacement.value);
    }
  }
}

bool isTargetLine(std::int64_t lineNumber, std::span<const TokenReplacement> replacements) {
  for (const auto& replacement : replacements)
    if (!replacement.token.empty() && (replacement.line == lineNumber || replacement.line == 0)) return true;
  return false;
}

// Gathers what the copy writes into large writes: a pass that replaces on
// every line would otherwise write line by line.
class GatheredWrites {
 public:
  explicit GatheredWrites(ByteSink& sink) : sink_(sink) { buffer_.reserve(kSize); }
  // Flushing first keeps the order when a piece of kSize or more goes straight to the sink.
  void write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kSize) flush();
    if (bytes.size() >= kSize)
      sink_.write(bytes);
    else
      buffer_.append(bytes);
  }
  void flush() {
    if (!buffer_.empty()) sink_.write(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kSize = std::size_t{1} << 16;
  ByteSink& sink_;
  std::string buffer_;
};

void copyReplacing(const std::filesystem::path& from, ByteSink& sink, std::span<const TokenReplacement> replacements) {
  GatheredWrites to(sink);
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(from.c_str(), "rb"));
  if (!in) throwFileError(errno, from);

  std::array<char, 1 << 16> chunk{};
  std::string pendingLine;  // a target line being gathered across chunks
  // Lines are numbered from 1 and end at each LF, the same physical lines the writer counts.
  std::int64_t lineNumber = 1;
  bool onTarget = isTargetLine(lineNumber, replacements);
  for (;;) {
    errno = 0;
    const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), in.get());
    if (read == 0) {
      if (std::ferror(in.get())) throwFileError(errno, from);
      break;
    }
    const std::string_view data(chunk.data(), read);
    std::size_t runStart = 0;
    std::size_t pos = 0;
    while (pos < data.size()) {
      const std::size_t newline = data.find('\n', pos);
      const std::size_t lineEnd = newline == std::string_view::npos ? data.size() : newline + 1;
      if (onTarget) pendingLine.append(data.substr(pos, lineEnd - pos));
      pos = lineEnd;
      if (newline == std::string_view::npos) break;
      const bool wasTarget = onTarget;
      if (wasTarget) {
        applyReplacements(pendingLine, lineNumber, replacements);
        to.write(pendingLine);
        pendingLine.clear();
      }
      onTarget = isTargetLine(++lineNumber, replacements);
      if (onTarget && !wasTarget) to.write(data.substr(runStart, pos - runStart));
      // Moving past a target line keeps its raw bytes from being written a second time.
      if (onTarget || wasTarget) runStart = pos;
    }
    // Untargeted bytes left at the end of a chunk go out now; a target line in progress stays in
    // pendingLine for the next chunk.
    if (!onTarget && runStart < data.size()) to.write(data.substr(runStart));
  }
  // A last line without LF is still replaced and written.
  if (!pendingLine.empty()) {
    applyReplacements(pendingLine, lineNumber, replacements);
    to.write(pendingLine);
  }
  to.flush();
}

}  // namespace

SubstitutionOutcome substituteTokens(const SpedFileNames& names, std::span<const TokenReplacement> replacements,
                                     const LocalClock& clock, const OutputFiles& files) {
  const std::filesystem::path temporary = names.temporary(clock());
  try {
    {
      // The inner block destroys the sink before the replacement. The explicit close makes a close
      // error throw inside the try.
      std::unique_ptr<ByteSink> out = files.create(temporary);
      copyReplacing(names.working(), *out, replacements);
      out->close();
    }
    files.replace(temporary, names.target());
  } catch (const std::exception& error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return {false, error.what()};
  }
  std::error_code ignored;
  // The working file goes only after the target has been replaced.
  std::filesystem::remove(names.working(), ignored);
  return {true, {}};
}

SubstitutionOutcome SubstituiTotalizadores(const SpedFileNames& names, std::int64_t totalLines,
                                           std::int64_t blockILines, std::int64_t lineI030, std::int64_t lineJ900,
                                           std::int64_t lineI990, std::optional<std::int64_t> lines9900,
                                           const LocalClock& clock, const OutputFiles& files) {
  // I030 and J900 both take the total line count, and I990 takes block I's count. The 9900 token
  // is empty when there is no count, so it is skipped.
  const std::array<TokenReplacement, 4> replacements = {{
      {lineI030, "|QTD_LIN_I030|", '|' + std::to_string(totalLines) + "|"},
      {lineJ900, "|QTD_LIN_J900|", '|' + std::to_string(totalLines) + "|"},
      {lineI990, "|QTD_LIN_I990|", '|' + std::to_string(blockILines) + "|"},
      {0, lines9900 ? "|QTD_LIN_9900|" : "", '|' + std::to_string(lines9900.value_or(0)) + "|"},
  }};
  return substituteTokens(names, replacements, clock, files);
}

// The message's parts are separated by bare CR characters.
std::string manualSubstitutionMessage(std::int64_t totalLines, std::int64_t blockILines, std::int64_t lines9900) {
  const std::string total = std::to_string(totalLines);
  return "Erro ao Substituir totalizadores do arquivo, devido ao tamanho do mesmo. \r"
         "Substitua manualmente as palavras \"QTD_LIN_I030\"  por " + total + "\r"
         ", \"QTD_LIN_J900\" por " + total + "\r"
         ", \"QTD_LIN_I990\" por " + std::to_string(blockILines) + "\r"
         ", \"QTD_LIN_9900\" por " + std::to_string(lines9900);
}

}  // namespace apuracao::sped
