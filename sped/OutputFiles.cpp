#include "sped/OutputFiles.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include <unistd.h>

#include "sped/OutputFile.h"

namespace apuracao::sped {

std::unique_ptr<ByteSink> OutputFiles::create(const std::filesystem::path& path) const {
  return std::make_unique<OutputFile>(path);
}

// No copying fallback: a copy over the target truncates it first, and a copy
// that then fails would lose the old file.
void OutputFiles::replace(const std::filesystem::path& from, const std::filesystem::path& to) const {
  errno = 0;
  if (std::rename(from.c_str(), to.c_str()) != 0)
    throw std::system_error(errno == 0 ? EIO : errno, std::generic_category(),
                            from.string() + " -> " + to.string());
}

void replaceWithContent(const OutputFiles& files, const std::filesystem::path& target, std::string_view bytes) {
  std::filesystem::path working = target;
  working += "." + std::to_string(::getpid()) + ".tmp";
  try {
    std::unique_ptr<ByteSink> out = files.create(working);
    out->write(bytes);
    out->close();
    files.replace(working, target);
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
