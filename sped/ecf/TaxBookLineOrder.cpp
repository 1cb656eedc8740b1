#include "sped/ecf/TaxBookLineOrder.h"

#include "platform/db/Text.h"

namespace apuracao::sped::ecf {
namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct CodeParts {
  std::string_view lead;    // up to the first digit
  std::string_view number;  // the first run of digits, empty when there is none
  std::string_view rest;    // what follows it
};

CodeParts partsOf(std::string_view code) {
  std::size_t digits = 0;
  while (digits < code.size() && !isDigit(code[digits])) ++digits;
  std::size_t rest = digits;
  while (rest < code.size() && isDigit(code[rest])) ++rest;
  return {code.substr(0, digits), code.substr(digits, rest - digits), code.substr(rest)};
}

// Runs of digits of any length compared as the numbers they form; no number comes last.
int compareNumbers(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
  while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
  while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a.compare(b) > 0 ? 1 : 0);
}

int compareCodes(std::string_view a, std::string_view b) {
  while (!a.empty() || !b.empty()) {
    const CodeParts x = partsOf(a);
    const CodeParts y = partsOf(b);
    if (const int lead = x.lead.compare(y.lead); lead != 0) return lead;
    if (const int number = compareNumbers(x.number, y.number); number != 0) return number;
    if (x.number.empty()) break;  // nothing left to split
    a = x.rest;
    b = y.rest;
  }
  return 0;
}

}  // namespace

bool taxBookLineBefore(std::string_view code, std::string_view other) {
  code = db::trimmed(code);
  other = db::trimmed(other);
  if (const int order = compareCodes(code, other); order != 0) return order < 0;
  return code < other;
}

}  // namespace apuracao::sped::ecf
