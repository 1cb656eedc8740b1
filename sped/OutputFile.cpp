/*
 * Implements the exclusive, locked output file and the fsync helpers used around the rename that
 * puts a finished file in place. Every failure goes through throwFileError, so each error carries
 * the path and a non-zero errno. close() captures the results of both fsync and close before
 * throwing, so the descriptor is released even when the sync failed.
 */
#include "sped/OutputFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace apuracao::sped {

void throwFileError(int error, const std::filesystem::path& path) {
  // A zero errno becomes EIO, so a failure is never reported with a success code.
  throw std::system_error(error == 0 ? EIO : error, std::generic_category(), path.string());
}

OutputFile::OutputFile(std::filesystem::path path, bool scratch) : path_(std::move(path)), scratch_(scratch) {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd_ < 0) throwFileError(errno, path_);
  // LOCK_NB fails at once if another open descriptor holds the lock, instead of waiting.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    throwFileError(error, path_);
  }
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void OutputFile::write(std::string_view bytes) {
  // A write after close() throws EBADF.
  if (fd_ < 0) throwFileError(EBADF, path_);
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throwFileError(errno, path_);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void OutputFile::close() {
  if (fd_ < 0) return;
  // Scratch files skip fsync; errno is only read when the sync failed.
  const bool synced = scratch_ || ::fsync(fd_) == 0;
  const int syncError = errno;
  const bool closed = ::close(fd_) == 0;
  const int closeError = errno;
  // Cleared before any throw, so a second close() or the destructor does not close the descriptor
  // again.
  fd_ = -1;
  if (!synced) throwFileError(syncError, path_);
  if (!closed) throwFileError(closeError, path_);
}

void syncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which means the current directory.
  const std::filesystem::path name = folder.empty() ? std::filesystem::path(".") : folder;
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throwFileError(errno, name);
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; the rename itself has happened.
  if (!synced && error != EINVAL && error != ENOTSUP) throwFileError(error, name);
}

void syncFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throwFileError(errno, file);
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced) throwFileError(error, file);
}

}  // namespace apuracao::sped
