#include "sped/OutputFile.h"

#include <cerrno>
#include <system_error>

namespace apuracao::sped {

void throwFileError(int error, const std::filesystem::path& path) {
  throw std::system_error(error == 0 ? EIO : error, std::generic_category(), path.string());
}

OutputFile::OutputFile(std::filesystem::path path) : path_(std::move(path)) {
  errno = 0;
  file_.reset(std::fopen(path_.c_str(), "wb"));
  if (!file_) throwFileError(errno, path_);
}

void OutputFile::write(std::string_view bytes) {
  if (!file_) throwFileError(EBADF, path_);
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) throwFileError(errno, path_);
}

void OutputFile::close() {
  if (!file_) return;
  errno = 0;
  const bool flushed = std::fflush(file_.get()) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(file_.release()) == 0;
  if (!flushed) throwFileError(flushError, path_);
  if (!closed) throwFileError(errno, path_);
}

}  // namespace apuracao::sped
