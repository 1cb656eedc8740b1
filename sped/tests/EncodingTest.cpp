#include <gtest/gtest.h>

#include "sped/TextDigest.h"
#include "sped/Windows1252.h"

namespace sped = apuracao::sped;

TEST(Windows1252, PortugueseLettersAndWhatTheCodePageLacks) {
  // Expected bytes from iconv -t CP1252.
  EXPECT_EQ(sped::toWindows1252("Ação Éé Ííóúâêôãõç ÇÀü €Œ—"),
            "A\xE7\xE3o \xC9\xE9 \xCD\xED\xF3\xFA\xE2\xEA\xF4\xE3\xF5\xE7 \xC7\xC0\xFC \x80\x8C\x97");
  // Outside the code page: one "?" per character, also beyond the basic plane.
  EXPECT_EQ(sped::toWindows1252("Łódź 😀 ā"), "?\xF3" "d? ? ?");
  // Malformed UTF-8: each offending byte becomes "?", the rest survives.
  EXPECT_EQ(sped::toWindows1252("a\xFF" "b\xC3"), "a?b?");
  EXPECT_EQ(sped::toWindows1252("\xC0\xAF|\xED\xA0\x80|"), "??|???|");  // overlong, surrogate
}

TEST(Windows1252, DecodesEveryByteAndRoundTrips) {
  EXPECT_EQ(sped::fromWindows1252("A\xE7\xE3o \x80\x99"), "Ação €™");
  std::string every;
  for (int byte = 0; byte < 256; ++byte) every.push_back(static_cast<char>(byte));
  EXPECT_EQ(sped::toWindows1252(sped::fromWindows1252(every)), every);
}

TEST(TextDigest, Sha1OfUtf16LeBytes) {
  // Expected values from: printf '...' | iconv -t UTF-16LE | sha1sum
  EXPECT_EQ(sped::textDigest(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(sped::textDigest("abc"), "9f04f41a848514162050e3d68c1a7abb441dc2b5");
  EXPECT_EQ(sped::textDigest("JOSÉ DA SILVA"), "d93ff0d5745780f19c5abf740309a193f24ab1d5");
  EXPECT_EQ(sped::textDigest("a😀b"), "515c8d90196082b3c602257b806b6d28f1a8a2df");  // surrogate pair
}
