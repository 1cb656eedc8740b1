// What a SPED run does to the file system: it creates its files and, when the
// run succeeded, puts the finished file in place of the target.
//
// Every step of a run that touches a file goes through one OutputFiles, so a
// test can hand the run one that fails any step (creating a file, a write, the
// close, the replacement) and show that the target and the database are left
// as they were. The base class is the real file system.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "sped/ByteSink.h"

namespace apuracao::sped {

class OutputFiles {
 public:
  virtual ~OutputFiles() = default;

  // A file opened for writing (created, or emptied when it exists).
  [[nodiscard]] virtual std::unique_ptr<ByteSink> create(const std::filesystem::path& path) const;
  // The same for a file that is copied, never put in place (a working file
  // the substitution pass reads): its close does not wait for the disk.
  [[nodiscard]] virtual std::unique_ptr<ByteSink> createScratch(const std::filesystem::path& path) const;
  // Puts `from` in place of `to` in one rename: a reader sees the old file or
  // the new one, never a mix. On failure `to` is untouched and `from` stays;
  // throws std::system_error naming both files, with the system's reason.
  virtual void replace(const std::filesystem::path& from, const std::filesystem::path& to) const;
};

// The real file system.
const OutputFiles& systemFiles();

// Writes `bytes` as the whole of `target`: into a working file beside it, then
// renamed over it, so a failure leaves any earlier file of that name as it was
// and removes the working file. Throws std::system_error naming the file.
void replaceWithContent(const OutputFiles& files, const std::filesystem::path& target, std::string_view bytes);

}  // namespace apuracao::sped
