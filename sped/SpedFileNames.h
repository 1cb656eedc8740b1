// The files of one SPED run: the working file the lines are written into, the
// temporary file of the substitution pass, and the target the user chose.
//
// Working and temporary names are unique to the run, side by side with the
// target in its folder, and recognisable as a run's files of that target:
//   working    <target name>.<run>_BKP.txt         ECD.txt.4711-0a1b2c3d_BKP.txt
//   temporary  <target name>.<run>-ddmmyyyyhhnn.txt ECD.txt.4711-0a1b2c3d-070320260905.txt
// where <run> is the process and a random number, so two runs to one target,
// at once or one after a crash, never share a file. A target that is a
// symbolic link is followed: the file it names is replaced and the link stays.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/db/Date.h"

namespace apuracao::sped {

class SpedFileNames {
 public:
  // Throws std::invalid_argument for a path that names no file.
  explicit SpedFileNames(std::filesystem::path target);

  // The file that is replaced: the target as given, or the file its link names.
  [[nodiscard]] const std::filesystem::path& target() const { return target_; }
  [[nodiscard]] const std::filesystem::path& working() const { return working_; }
  [[nodiscard]] std::filesystem::path temporary(const db::DateTime& localNow) const;

  // Whether a file name of the target's folder is a working or temporary file
  // of some run (this one or another) to the same target.
  [[nodiscard]] bool isRunFile(std::string_view fileName) const;

 private:
  std::filesystem::path target_;
  std::string run_;
  std::filesystem::path working_;
};

}  // namespace apuracao::sped
