/*
 * Validates a name for SQL text. Blanks and tabs around it are trimmed, a single leading schema
 * part is checked and dropped, and what remains must pass the same identifier test.
 */
#include "data/SqlIdentifier.h"

namespace apuracao::data {
namespace {

bool isIdentifier(std::string_view name) {
  // Only ASCII letters, digits, "_", "$" and "#" pass, so "1ABC", an empty name and any non-ASCII
  // byte are all rejected.
  if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return false;
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '_' && c != '$' && c != '#') return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> plainIdentifier(std::string_view name) {
  const auto first = name.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
  // Only the first dot splits the name: in "A.B.C" the rest "B.C" then fails the test on its dot.
  if (const auto dot = name.find('.'); dot != std::string_view::npos) {
    if (!isIdentifier(name.substr(0, dot))) return std::nullopt;
    name.remove_prefix(dot + 1);
  }
  if (!isIdentifier(name)) return std::nullopt;
  return std::string(name);
}

}  // namespace apuracao::data
