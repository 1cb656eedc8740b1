// Reading UTF-8 text one code point at a time.
//
// Text is UTF-8 inside the program, but what reaches a SPED file may come from
// anywhere (stored documents, old rows), so malformed input must not stop a
// run: each byte that does not start a well-formed sequence (overlong forms,
// surrogates, values above U+10FFFF, truncated sequences) reads as one
// U+FFFD and the reader resumes at the next byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace apuracao::sped {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at `pos` and advances `pos` past it; returns
// U+FFFD (advancing one byte) for a malformed sequence. Requires pos < text.size().
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a code point (U+FFFD for a surrogate or a value beyond U+10FFFF).
void appendUtf8(std::string& out, char32_t codePoint);

// The text as UTF-16 code units (surrogate pairs beyond the basic plane).
std::u16string toUtf16(std::string_view utf8);

}  // namespace apuracao::sped
