/*
 * Scans the target's folder for the names SpedFileNames counts as run files. It deletes those that
 * are regular files, at least a minute old, and whose exclusive lock can be taken. Every failure
 * along the way just skips the file.
 */
#include "sped/StaleRunFiles.h"

#include <chrono>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace apuracao::sped {
namespace {

constexpr std::chrono::seconds kYoungest{60};

bool oldEnough(const struct stat& info) {
  const auto modified = std::chrono::system_clock::from_time_t(info.st_mtime);
  return std::chrono::system_clock::now() - modified >= kYoungest;
}

// Removes the file when it is a regular file no live run holds.
bool removeIfStale(const std::filesystem::path& file) {
  // O_NOFOLLOW makes a symbolic link fail to open, so it is skipped; O_NONBLOCK keeps a FIFO from
  // blocking the open.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool removed = false;
  // The lock is tried last and held across the unlink; closing the descriptor releases it.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && oldEnough(info) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
    removed = ::unlink(file.c_str()) == 0;
  ::close(fd);
  return removed;
}

}  // namespace

int removeStaleRunFiles(const SpedFileNames& names) {
  std::error_code error;
  const std::filesystem::path folder =
      names.target().parent_path().empty() ? std::filesystem::path(".") : names.target().parent_path();
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return 0;
  int removed = 0;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (names.isRunFile(name) && removeIfStale(entry.path())) ++removed;
  }
  return removed;
}

}  // namespace apuracao::sped
