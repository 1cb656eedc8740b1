// The three files of a SPED run: the working file the lines are written into,
// the temporary file of the substitution pass, and the target the user chose.
//
// Working name: the target with its first ".txt" (exactly, lower case)
// replaced by "_BKP.txt". A target without ".txt" ("ECD.TXT", "arquivo") gets
// "_BKP.txt" appended to its full name instead, so the working file is never
// the target. Temporary name: the working name with every "_BKP.txt" (any
// case) replaced by the local date and time "ddmmyyyyhhnn" + ".txt".
//
// The rules apply to the file name only, never to the folders above it, so
// the three files always sit side by side in the target's folder. The final
// name is always the target itself.
#pragma once

#include <filesystem>

#include "platform/db/Date.h"

namespace apuracao::sped {

class SpedFileNames {
 public:
  explicit SpedFileNames(std::filesystem::path target);

  [[nodiscard]] const std::filesystem::path& target() const { return target_; }
  [[nodiscard]] const std::filesystem::path& working() const { return working_; }
  [[nodiscard]] std::filesystem::path temporary(const db::DateTime& localNow) const;

 private:
  std::filesystem::path target_;
  std::filesystem::path working_;
};

}  // namespace apuracao::sped
