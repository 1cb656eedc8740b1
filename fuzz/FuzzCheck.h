// What a fuzz target does when a property fails: it names the property and the
// value that broke it, then aborts, so that libFuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace apuracao::fuzz {

inline void check(bool holds, std::string_view property, std::string_view value = {}) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %.*s [%.*s]\n", static_cast<int>(property.size()), property.data(),
               static_cast<int>(value.size()), value.data());
  std::abort();
}

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace apuracao::fuzz
