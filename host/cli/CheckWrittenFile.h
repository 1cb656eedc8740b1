// The check a generating command runs on the file it has just written: the
// findings and the summary go to stderr; with `strict` any finding ends the
// command with an error (the file stays where it was written).
#pragma once

#include <filesystem>

#include "host/cli/CommandLine.h"
#include "sped/check/tables/LayoutTables.h"

namespace apuracao::cli {

void checkWrittenFile(const std::filesystem::path& file, sped::check::SpedKind kind, bool strict, Output output);

}  // namespace apuracao::cli
