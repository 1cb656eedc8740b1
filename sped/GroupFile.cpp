/*
 * Keeps bytes in a file with no name in the given folder, opening it with O_TMPFILE or, where that
 * is refused, with an mkostemp name unlinked at once. write() appends at the tracked size with
 * pwrite, and copyTo() reads the same range back with pread into any ByteSink. Because both calls
 * take explicit offsets, copying never moves a position that later writes depend on.
 */
#include "sped/GroupFile.h"

#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "sped/OutputFile.h"

namespace apuracao::sped {

GroupFile::GroupFile(const std::filesystem::path& folder)
    : folder_(folder.empty() ? std::filesystem::path(".") : folder) {
  fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ >= 0) return;
  // A file system without unnamed files: a named one, unlinked at once.
  std::string name = (folder_ / ".sped-group-XXXXXX").string();
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  // The name exists only between this call and the unlink below.
  if (fd_ < 0) throwFileError(errno, folder_);
  ::unlink(name.c_str());
}

GroupFile::~GroupFile() {
  if (fd_ >= 0) ::close(fd_);
}

void GroupFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    // pwrite may write fewer bytes than asked; the loop resumes at the new size.
    const ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), size_);
    if (written < 0) {
      // A write interrupted by a signal is retried rather than reported.
      if (errno == EINTR) continue;
      throwFileError(errno, folder_);
    }
    size_ += written;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void GroupFile::copyTo(ByteSink& sink) const {
  std::vector<char> buffer(std::size_t{1} << 20);
  // Reads exactly the size_ bytes written, in 1 MiB pieces.
  for (long long offset = 0; offset < size_;) {
    const ssize_t read = ::pread(fd_, buffer.data(), buffer.size(), offset);
    if (read < 0) {
      if (errno == EINTR) continue;
      throwFileError(errno, folder_);
    }
    if (read == 0) throwFileError(EIO, folder_);  // shorter than written: the disk lost it
    sink.write(std::string_view(buffer.data(), static_cast<std::size_t>(read)));
    offset += read;
  }
}

}  // namespace apuracao::sped
