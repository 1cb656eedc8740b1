// The order of the part A lines in block M (M300, M350): by the code's leading
// part that is not a digit (codes that begin with a digit first), then by the
// number its first run of digits forms ("10", "2", "A1", "B" → "2", "10",
// "A1", "B"). A code without digits comes after those with digits that share
// its leading part. Codes equal so far ("8", "8.01", "8.60") go on by the same
// rule over what follows the first run of digits ("8" before "8.01"), then by
// their text. Worked out here, so that both engines give the same file.
#pragma once

#include <string_view>

namespace apuracao::sped::ecf {

bool taxBookLineBefore(std::string_view code, std::string_view other);

}  // namespace apuracao::sped::ecf
