// The checker over a whole file: physical lines are read in large blocks,
// joined into records (a J801 or Y800 document runs over several lines up to
// its "J801FIM" or "Y800FIM"), and handed to SpedChecker one at a time, so a
// file of millions of lines is checked in constant memory.
//
// Other commands call this on the file they have just written:
//   const CheckReport report = checkSpedFile(path, {.kind = SpedKind::Ecf});
//   for (const Finding& finding : report.findings) ... findingLine(finding) ...
//   report.passed()  (no finding at all)
// The kind is optional (the file's 0000 says it); the layout version is
// always the one the file names.
#pragma once

#include <filesystem>
#include <string_view>

#include "sped/check/SpedChecker.h"

namespace apuracao::sped::check {

// Throws std::system_error when the file cannot be opened or read.
CheckReport checkSpedFile(const std::filesystem::path& path, CheckOptions options = {});
// The same over a file's bytes in memory.
CheckReport checkSpedBytes(std::string_view bytes, CheckOptions options = {});

}  // namespace apuracao::sped::check
