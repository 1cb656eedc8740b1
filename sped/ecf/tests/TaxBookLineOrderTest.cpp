// The order of the part A lines in block M.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sped/ecf/TaxBookLineOrder.h"

namespace apuracao::sped::ecf {
namespace {

TEST(TaxBookLineOrder, LeadingTextThenFirstNumberThenWhatFollows) {
  struct Case {
    std::vector<std::string> codes;
    std::vector<std::string> ordered;
  };
  const Case cases[] = {
      {{"10", "2", "A1", "B"}, {"2", "10", "A1", "B"}},
      {{"167", "166.03", "166", "8.60", "8", "8.01"}, {"8", "8.01", "8.60", "166", "166.03", "167"}},
      {{"B", "B10", "B2", "A"}, {"A", "B2", "B10", "B"}},           // no number after those with one
      {{"99999999999999999999", "100000000000000000000", "3"},   // runs longer than any integer type
       {"3", "99999999999999999999", "100000000000000000000"}},
      {{" 10", "9", "010"}, {"9", "010", " 10"}},                  // blanks ignored; equal numbers by their text
  };
  for (const Case& c : cases) {
    std::vector<std::string> codes = c.codes;
    std::ranges::sort(codes, [](const std::string& a, const std::string& b) { return taxBookLineBefore(a, b); });
    EXPECT_EQ(codes, c.ordered);
  }
}

}  // namespace
}  // namespace apuracao::sped::ecf
