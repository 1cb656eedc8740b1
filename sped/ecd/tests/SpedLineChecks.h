// Checks that hold for every ECD file, whatever its company: block 9 agrees
// with the lines, the closing records count their blocks, and every I155
// balance adds up (opening + debits − credits = final).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/db/Decimal.h"

namespace apuracao::sped::ecd::testing {

inline std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 1;
  while (start < line.size()) {
    const std::size_t bar = line.find('|', start);
    if (bar == std::string::npos) break;
    fields.push_back(line.substr(start, bar - start));
    start = bar + 1;
  }
  return fields;  // fields[0] is the record code
}

inline void expectConsistentSpedFile(const std::vector<std::string>& lines) {
  ASSERT_FALSE(lines.empty());
  std::map<std::string, std::int64_t> perRecord;
  std::map<char, std::int64_t> perBlock;
  std::map<std::string, std::int64_t> reported9900;
  for (const std::string& line : lines) {
    const auto fields = fieldsOf(line);
    ASSERT_FALSE(fields.empty()) << line;
    ++perRecord[fields[0]];
    ++perBlock[fields[0][0]];
    if (fields[0] == "9900") reported9900[fields.at(1)] = std::stoll(fields.at(2));
    if (fields[0].ends_with("990") && fields[0] != "9990") {
      EXPECT_EQ(std::stoll(fields.at(1)), perBlock[fields[0][0]]) << line;  // its block so far, itself included
    }
  }
  for (const auto& [code, count] : perRecord) EXPECT_EQ(reported9900[code], count) << "9900 of " << code;
  EXPECT_EQ(reported9900.size(), perRecord.size());
  EXPECT_EQ(fieldsOf(lines.back()), (std::vector<std::string>{"9999", std::to_string(lines.size())}));
  EXPECT_EQ(std::stoll(fieldsOf(lines[lines.size() - 2]).at(1)), perBlock['9']);
  for (const std::string& line : lines) EXPECT_EQ(line.find("QTD_LIN_"), std::string::npos) << line;
}

inline db::Decimal signedAmount(const std::string& amount, const std::string& indicator) {
  const db::Decimal value = db::Decimal::fromText(amount);
  return indicator == "C" ? -value : value;
}

inline void expectI155Identity(const std::vector<std::string>& lines) {
  int checked = 0;
  for (const std::string& line : lines) {
    const auto f = fieldsOf(line);
    if (f[0] != "I155") continue;
    const db::Decimal opening = signedAmount(f.at(3), f.at(4));
    const db::Decimal final = signedAmount(f.at(7), f.at(8));
    EXPECT_EQ(opening + db::Decimal::fromText(f.at(5)) - db::Decimal::fromText(f.at(6)), final) << line;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace apuracao::sped::ecd::testing
