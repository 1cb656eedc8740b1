// A new file of a SPED run, written from start to end and closed on every path.
//
// The file is created exclusively: an existing file, a symbolic link or a
// device under the name is an error, never something to write through or
// truncate. While open it holds an exclusive advisory lock, which tells a
// later run that the file belongs to a live run (StaleRunFiles.h). close()
// pushes the bytes to the disk (fsync) before it reports success, so a file
// renamed into place afterwards is whole even if the machine stops; a scratch
// file (one that is copied, never put in place) skips that wait.
// Failures carry the path and the operating system's message.
#pragma once

#include <filesystem>
#include <string_view>

#include "sped/ByteSink.h"

namespace apuracao::sped {

class OutputFile final : public ByteSink {
 public:
  explicit OutputFile(std::filesystem::path path, bool scratch = false);
  ~OutputFile() override;  // closes without reporting when close() was not called
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view bytes) override;
  void close() override;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool scratch_ = false;
  int fd_ = -1;
};

// Throws std::system_error for errno with the path in front of the system's message.
[[noreturn]] void throwFileError(int error, const std::filesystem::path& path);

// Pushes a folder's entries (a rename just made in it) to the disk.
void syncFolder(const std::filesystem::path& folder);
// Pushes a closed file's bytes to the disk (a scratch file kept after all).
void syncFile(const std::filesystem::path& file);

}  // namespace apuracao::sped
