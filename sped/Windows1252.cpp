/*
 * Converts between UTF-8 text and Windows-1252 bytes: code points below 0x80 and from 0xA0 to 0xFF
 * map to the byte of the same value, and the table covers bytes 0x80 to 0x9F in both directions.
 * Encoding decodes with nextCodePoint, so malformed input becomes U+FFFD and then "?".
 */
#include "sped/Windows1252.h"

#include <array>

#include "sped/Utf8.h"

namespace apuracao::sped {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// A linear search of the 32 table entries finds the byte for the remaining code points; U+FFFD and
// anything else outside the code page give "?".
char encode(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<char>(codePoint);
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == codePoint) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

void appendWindows1252(std::string& out, std::string_view utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // Plain ASCII runs, the bulk of every line, are copied as they are.
    std::size_t run = pos;
    while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80) ++run;
    out.append(utf8.data() + pos, run - pos);
    pos = run;
    // The run stopped at a non-ASCII byte, so exactly one code point is decoded here and pos
    // advances by at least one byte.
    if (pos < utf8.size()) out.push_back(encode(nextCodePoint(utf8, pos)));
  }
}

std::string toWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  appendWindows1252(out, utf8);
  return out;
}

std::string fromWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else if (byte < 0xA0) {
      appendUtf8(out, kHighControls[byte - 0x80]);
    } else {
      appendUtf8(out, byte);
    }
  }
  return out;
}

}  // namespace apuracao::sped
