// Text digest of the I012 record: SHA-1 of the text's UTF-16LE bytes as 40
// lower-case hexadecimal digits.
//
// The digest is over UTF-16 because the original books hashed the text as the
// program held it in memory; the same text must give the same digest here.
// Characters beyond the basic plane count as their surrogate pair; malformed
// UTF-8 bytes count as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace apuracao::sped {

// Throws std::runtime_error when libcrypto cannot compute the digest.
std::string textDigest(std::string_view utf8);

}  // namespace apuracao::sped
