// A file created (or truncated) for writing, closed on every path.
//
// Writes go straight to the C library's stream; the line writer above it does
// the buffering. Failures carry the path and the operating system's message,
// which the generators show under their own error caption.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "sped/ByteSink.h"

namespace apuracao::sped {

class OutputFile final : public ByteSink {
 public:
  explicit OutputFile(std::filesystem::path path);
  ~OutputFile() override = default;  // closes without reporting when close() was not called
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view bytes) override;
  void close() override;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::filesystem::path path_;
  std::unique_ptr<std::FILE, Closer> file_;
};

// Throws std::system_error for errno with the path in front of the system's message.
[[noreturn]] void throwFileError(int error, const std::filesystem::path& path);

}  // namespace apuracao::sped
