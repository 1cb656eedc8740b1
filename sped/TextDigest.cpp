/*
 * Converts the text to UTF-16 code units, lays each unit out low byte first, hashes the bytes with
 * SHA-1 through OpenSSL's EVP interface and spells the digest in lower-case hex.
 */
#include "sped/TextDigest.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include "sped/Utf8.h"

namespace apuracao::sped {

std::string textDigest(std::string_view utf8) {
  const std::u16string units = toUtf16(utf8);
  std::vector<unsigned char> bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t unit : units) {
    // Low byte first: U+00E9 becomes the bytes E9 00.
    bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
    bytes.push_back(static_cast<unsigned char>(unit >> 8));
  }

  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1)
    throw std::runtime_error("SHA-1 digest failed");

  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // Each byte gives two characters, high nibble first: 0x3A becomes "3a".
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0F]);
  }
  return hex;
}

}  // namespace apuracao::sped
