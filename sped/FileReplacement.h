// Putting a finished file under its final name.
//
// A rename within one folder replaces the old file in one step, so a reader
// sees either the old file or the new one, never a mix. When the rename is
// refused the content is copied over the final name instead; should that copy
// fail too, the half-copied file is removed rather than left under the name.
#pragma once

#include <filesystem>

namespace apuracao::sped {

// Moves `from` over `to`. Throws std::system_error (with the system's
// message) when neither the rename nor the copy succeeds; `from` is kept then.
void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace apuracao::sped
