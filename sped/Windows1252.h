// Windows-1252, the code page of SPED files written for Brazilian Portuguese.
//
// Encoding never fails: a character the code page lacks, and every malformed
// UTF-8 byte, becomes one "?". The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) pair with the C1 controls of the same number
// both ways, as Windows maps them, so any byte string survives decode + encode.
#pragma once

#include <string>
#include <string_view>

namespace apuracao::sped {

// UTF-8 text → Windows-1252 bytes (no byte-order mark).
std::string toWindows1252(std::string_view utf8);
// Appends the Windows-1252 bytes of `utf8` to `out` (the line writer's hot path).
void appendWindows1252(std::string& out, std::string_view utf8);
// Windows-1252 bytes → UTF-8 text.
std::string fromWindows1252(std::string_view bytes);

}  // namespace apuracao::sped
