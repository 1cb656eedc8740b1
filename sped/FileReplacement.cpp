#include "sped/FileReplacement.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "sped/OutputFile.h"

namespace apuracao::sped {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Copies byte for byte. `to` is only touched once `from` is open, and is
// removed again if the copy breaks off after it was truncated.
void copyOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(from.c_str(), "rb"));
  if (!in) throwFileError(errno, from);
  OutputFile out(to);
  try {
    std::array<char, 1 << 16> chunk{};
    for (;;) {
      errno = 0;
      const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), in.get());
      if (read == 0) {
        if (std::ferror(in.get())) throwFileError(errno, from);
        break;
      }
      out.write(std::string_view(chunk.data(), read));
    }
    out.close();
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(to, ignored);
    throw;
  }
}

}  // namespace

void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  if (!error) return;
  copyOver(from, to);
  std::filesystem::remove(from, error);
}

}  // namespace apuracao::sped
