#include "sped/TargetCheck.h"

#include <array>
#include <string_view>

#include <sys/stat.h>

#include "platform/db/Text.h"

namespace apuracao::sped {
namespace {

bool sameFile(const struct stat& a, const std::filesystem::path& other) {
  struct stat b {};
  return ::stat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string quoted(const std::filesystem::path& path) { return '"' + path.string() + '"'; }

}  // namespace

std::optional<std::string> refuseTarget(const std::filesystem::path& target,
                                        const std::filesystem::path& databaseFile) {
  // A name of blanks only is a slip of the keyboard, never a file anybody looks for.
  if (db::trimmed(target.filename().string()).empty())
    return "O caminho " + quoted(target) + " não tem nome de arquivo. Informe o nome do arquivo.";
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return std::nullopt;  // a new name; its folder is checked on creation
  if (S_ISDIR(info.st_mode)) return "O caminho " + quoted(target) + " é uma pasta. Informe o nome do arquivo.";
  if (!S_ISREG(info.st_mode)) return "O caminho " + quoted(target) + " não é um arquivo comum.";
  if (!databaseFile.empty()) {
    for (std::string_view suffix : std::array<std::string_view, 4>{"", "-wal", "-shm", "-journal"}) {
      std::filesystem::path file = databaseFile;
      file += suffix;
      if (sameFile(info, file))
        return "O caminho " + quoted(target) + " é o banco de dados do ERP. Informe outro arquivo.";
    }
  }
  return std::nullopt;
}

}  // namespace apuracao::sped
