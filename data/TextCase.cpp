/*
 * Upper-cases UTF-8 byte by byte: ASCII letters are shifted directly, and two-byte Latin-1 letters
 * have their second byte lowered by 0x20, so "ú" (C3 BA) becomes "Ú" (C3 9A).
 */
#include "data/TextCase.h"

namespace apuracao::data {

std::string upperText(std::string_view utf8) {
  std::string out(utf8);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // U+00E0..U+00FE are the lower-case partners of U+00C0..U+00DE, except ÷ (U+00F7).
      const auto next = static_cast<unsigned char>(out[i + 1]);
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7) out[i + 1] = static_cast<char>(next - 0x20);
      // The continuation byte is stepped over so it is never examined again as a character of its
      // own.
      ++i;
    }
  }
  return out;
}

}  // namespace apuracao::data
