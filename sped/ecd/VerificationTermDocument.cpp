/*
 * Turns the stored verification-term bytes into UTF-8 text: the leading byte-order mark picks the
 * decoder, then every line break is rewritten as CR LF.
 */
#include "sped/ecd/VerificationTermDocument.h"

#include "sped/Utf8.h"
#include "sped/Windows1252.h"

namespace apuracao::sped::ecd {
namespace {

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unitAt = [&](std::size_t pos) {
    const auto first = static_cast<unsigned char>(bytes[pos]);
    const auto second = static_cast<unsigned char>(bytes[pos + 1]);
    return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  };
  // Reads two bytes per unit, and a trailing odd byte is ignored.
  for (std::size_t pos = 0; pos + 1 < bytes.size(); pos += 2) {
    char32_t unit = unitAt(pos);
    // A high surrogate combines with a following low one: D83D then DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600. Otherwise the high surrogate is passed on alone.
    if (unit >= 0xD800 && unit <= 0xDBFF && pos + 3 < bytes.size()) {
      const char32_t low = unitAt(pos + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        pos += 2;
      }
    }
    appendUtf8(out, unit);  // a lone surrogate becomes U+FFFD
  }
  return out;
}

std::string decoded(std::string_view bytes) {
  // UTF-8 bytes are taken as they are once the mark is dropped.
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return fromUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return fromUtf16(bytes.substr(2), true);
  return fromWindows1252(bytes);
}

}  // namespace

std::string verificationTermText(std::string_view storedBytes) {
  const std::string text = decoded(storedBytes);
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '\r') {
      out += "\r\n";
      // A CR followed by LF yields one CR LF, not two.
      if (pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace apuracao::sped::ecd
