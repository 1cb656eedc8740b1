// What every book's generating command (ecd, ecf) takes: the database, the
// assessment, the target, a layout to force, --store and --strict; and what
// it does once the file is written: the file is checked against its layout
// (findings to stderr; --strict makes one an error), stored in the assessment
// when asked, and its path printed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "assessment/SpedGenerationRules.h"
#include "host/cli/CommandLine.h"

namespace CLI {
class App;
}
namespace apuracao::db {
class Connection;
}

namespace apuracao::cli {

struct GenerationOptions {
  std::string database;
  std::int64_t assessment = 0;
  std::string out;
  std::string layout;  // empty: the layout of the assessment's year
  bool store = false;
  bool strict = false;
};

// `layouts` names the layouts the module writes, for the help of --layout.
void addGenerationOptions(CLI::App& command, GenerationOptions& options, assessment::SpedBook book,
                          std::string_view layouts);

// "1.00, 3.00, ...": the version texts of the layouts the module writes.
template <class Layout>
std::string versionList(std::span<const Layout* const> layouts) {
  std::string versions;
  for (const Layout* layout : layouts) versions += (versions.empty() ? "" : ", ") + std::string(layout->version);
  return versions;
}

// Ends a command whose --layout names a version the module does not write.
[[noreturn]] void refuseUnknownLayout(assessment::SpedBook book, const std::string& version, std::string_view known);

void finishGeneration(db::Connection& connection, const GenerationOptions& options, assessment::SpedBook book,
                      const std::filesystem::path& file, Output output);

}  // namespace apuracao::cli
