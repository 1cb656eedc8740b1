#include "sped/OutputFiles.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "sped/OutputFile.h"
#include "sped/SpedFileNames.h"

namespace apuracao::sped {

std::unique_ptr<ByteSink> OutputFiles::create(const std::filesystem::path& path) const {
  return std::make_unique<OutputFile>(path);
}

std::unique_ptr<ByteSink> OutputFiles::createScratch(const std::filesystem::path& path) const {
  return std::make_unique<OutputFile>(path, true);
}

// No copying fallback: a copy over the target truncates it first, and a copy
// that then fails would lose the old file. The new file takes the old one's
// permissions (and owner, where the system lets us), so replacing a file does
// not open it to others or take it from them.
void OutputFiles::replace(const std::filesystem::path& from, const std::filesystem::path& to) const {
  struct stat old {};
  if (::stat(to.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::chmod(from.c_str(), old.st_mode & 07777);
    if (::chown(from.c_str(), old.st_uid, old.st_gid) != 0) {
      // Only the owner's group or root may give a file away: the new file stays ours.
    }
  }
  if (std::rename(from.c_str(), to.c_str()) != 0)
    throw std::system_error(errno == 0 ? EIO : errno, std::generic_category(),
                            from.string() + " -> " + to.string());
  syncFolder(to.parent_path());
}

void replaceWithContent(const OutputFiles& files, const std::filesystem::path& target, std::string_view bytes) {
  const SpedFileNames names(target);
  const std::filesystem::path& working = names.working();
  try {
    std::unique_ptr<ByteSink> out = files.create(working);
    out->write(bytes);
    out->close();
    files.replace(working, names.target());
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(working, ignored);
    throw;
  }
}

const OutputFiles& systemFiles() {
  static const OutputFiles files;
  return files;
}

}  // namespace apuracao::sped
