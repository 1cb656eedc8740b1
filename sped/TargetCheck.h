// Whether a SPED file may be written where the user asked, checked before any
// work: the target must be a regular file or a new name, and never the ERP
// database itself (or its journal files), under whatever path it is named,
// and it must name a file (not blanks only).
// A symbolic link is judged by the file it names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace apuracao::sped {

// The refusal in the user's words, naming the path; none when the target will do.
std::optional<std::string> refuseTarget(const std::filesystem::path& target,
                                        const std::filesystem::path& databaseFile);

}  // namespace apuracao::sped
