// What a caller (the generator, the command line, a benchmark) hands the ECF
// run, and what the run hands back. A run that cannot write its file throws
// with the reason; it never shows anything itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace apuracao::sped {
class OutputFiles;
}

namespace apuracao::sped::ecf {

// Long runs report what they are writing and let the window system breathe.
struct EcfProgress {
  std::function<void(std::string_view recordCode, std::int64_t linesSoFar)> report;
  std::function<void()> processMessages;
};

struct EcfParameters {
  std::string version;          // Versao: COD_VER of 0000, padded with zeros to 4
  std::string targetPath;       // Arquivo
  std::int64_t company = 0;     // CodigoEmpresa
  std::int64_t assessmentId = 0;  // IdApuracao
  EcfProgress progress;
  const OutputFiles* files = nullptr;  // where the files are made; the real file system when null
};

struct EcfResult {
  std::filesystem::path file;    // the finished target
  std::int64_t totalLines = 0;   // the 9999 value
  std::int64_t lines9900 = 0;
};

}  // namespace apuracao::sped::ecf
