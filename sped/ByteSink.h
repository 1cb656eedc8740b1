// Where the bytes of a SPED file go: a file on disk, or, in tests, a wrapper
// that fails on purpose to show that no partial file is left behind.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace apuracao::sped {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Both throw std::system_error carrying the operating system's message.
  virtual void write(std::string_view bytes) = 0;
  // Pushes everything to the operating system and releases the file; call once.
  virtual void close() = 0;
};

// Creates (or truncates) the file at a path for writing.
using SinkOpener = std::function<std::unique_ptr<ByteSink>(const std::filesystem::path&)>;

// The opener of real files (OutputFile).
SinkOpener fileOpener();

}  // namespace apuracao::sped
