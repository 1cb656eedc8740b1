// Where the bytes of a SPED file go: a file on disk, or, in tests, a wrapper
// that fails on purpose to show that no partial file is left behind.
#pragma once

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

}  // namespace apuracao::sped
