// Checks that hold for every ECD (and, but for its own records, ECF) file, whatever its company: block 9 agrees
// with the lines, the closing records count their blocks, every I155
// balance adds up (opening + debits − credits = final), every I200 carries the
// debits and the credits of its I250 lines, and each balance sheet (J100)
// balances at level 1. A whole file also passes the layout checker
// (sped/check) but for the known generator faults listed below.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Decimal.h"
#include "sped/Windows1252.h"
#include "sped/check/CheckSpedFile.h"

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

// The records of a file from its physical lines: a J801 record carries a
// document with line breaks of its own and runs up to its "J801FIM".
inline std::vector<std::string> spedRecords(const std::vector<std::string>& physicalLines) {
  std::vector<std::string> records;
  bool inDocument = false;
  for (const std::string& line : physicalLines) {
    if (inDocument)
      records.back() += "\r\n" + line;
    else
      records.push_back(line);
    inDocument = records.back().starts_with("|J801|") && !records.back().ends_with("|J801FIM|");
  }
  return records;
}

// The records of one code.
inline std::vector<std::string> recordsOf(const std::vector<std::string>& lines, const std::string& code) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.starts_with("|" + code + "|")) found.push_back(line);
  return found;
}

// Findings of the layout checker on what the generator writes today, reported
// and not yet decided: the company codes of block K are N 004, exactly four
// digits by the layout, written as stored ("1"); a chart whose liabilities and
// equity are two top-level groups gives two "P" lines at level 1 of J100, where
// the layout asks for one; K001 says "no data" (IND_DAD 1) over a block K
// with K030 and balances when the assessment has no consolidated companies.
inline bool knownGeneratorFinding(const check::Finding& finding) {
  if (finding.rule == "field-size")
    for (const char* field : {"K100 EMP_COD ", "K210 COD_EMP ", "K310 EMP_COD_PARTE ", "K315 EMP_COD_CONTRA "})
      if (finding.detail.starts_with(field)) return true;
  if (finding.rule == "balance-sheet" && finding.detail.find("1 assets line(s) (A) and 2 liabilities") != std::string::npos)
    return true;
  return finding.rule == "block-opening" && finding.detail.starts_with("K001 says the block holds no data");
}

// Rules about what the test data holds rather than how the run writes it:
// made-up CNPJ and CPF numbers, and the balance and entry identities, which
// the tests that mean them assert with the helpers below.
inline bool dataRule(const std::string& rule) {
  return rule == "cnpj" || rule == "cpf" || rule == "balance" || rule == "entry";
}

// The layout checker over a whole file's records (UTF-8, as read back);
// `allowedRules` are broken on purpose by the case.
inline void expectLayoutChecksPass(const std::vector<std::string>& records,
                                   const std::vector<std::string>& allowedRules = {}) {
  std::string bytes;
  for (const std::string& record : records) bytes += toWindows1252(record) + "\r\n";
  // The file's 0000 says which book it is.
  const check::CheckReport report = check::checkSpedBytes(bytes);
  for (const check::Finding& finding : report.findings)
    if (!knownGeneratorFinding(finding) && !dataRule(finding.rule) &&
        std::ranges::find(allowedRules, finding.rule) == allowedRules.end())
      ADD_FAILURE() << check::findingLine(finding);
}

inline void expectConsistentSpedFile(const std::vector<std::string>& lines,
                                     const std::vector<std::string>& allowedLayoutRules = {}) {
  ASSERT_FALSE(lines.empty());
  expectLayoutChecksPass(lines, allowedLayoutRules);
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
  // A placeholder left unreplaced is a whole field; stored texts may hold its letters.
  for (const std::string& line : lines) EXPECT_EQ(line.find("|QTD_LIN_"), std::string::npos) << line;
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

// VL_LCTO of each I200 equals the debits and the credits of its I250 lines.
inline void expectI200MatchesI250(const std::vector<std::string>& lines) {
  int checked = 0;
  std::optional<db::Decimal> entry;
  db::Decimal debits, credits;
  const auto close = [&] {
    if (!entry) return;
    EXPECT_EQ(debits, *entry) << "debits of I200 number " << checked;
    EXPECT_EQ(credits, *entry) << "credits of I200 number " << checked;
  };
  for (const std::string& line : lines) {
    const auto f = fieldsOf(line);
    if (f[0] == "I200") {
      close();
      entry = db::Decimal::fromText(f.at(3));
      debits = credits = db::Decimal();
      ++checked;
    } else if (f[0] == "I250") {
      (f.at(4) == "D" ? debits : credits) += db::Decimal::fromText(f.at(3));
    } else if (entry) {
      close();
      entry.reset();
    }
  }
  close();
  EXPECT_GT(checked, 0);
}

// Where a J100 line holds its level and its values (layout 9's fields by default;
// the earlier layouts put the closing value first, and 1.00 has no opening).
struct J100Fields {
  std::size_t level = 3;
  std::optional<std::size_t> opening = 7;  // the amount; its indicator follows
  std::size_t final = 9;
};

// Under each J005, the level-1 lines of J100 sum to zero at the start and at the end.
inline void expectBalanceSheetsBalance(const std::vector<std::string>& lines, const J100Fields& at = {}) {
  int sheets = 0;
  std::optional<std::pair<db::Decimal, db::Decimal>> sums;  // opening, final
  const auto close = [&] {
    if (!sums) return;
    EXPECT_TRUE(sums->first.isZero()) << "J100 openings of sheet " << sheets << ": " << sums->first.toString();
    EXPECT_TRUE(sums->second.isZero()) << "J100 finals of sheet " << sheets << ": " << sums->second.toString();
  };
  for (const std::string& line : lines) {
    const auto f = fieldsOf(line);
    if (f[0] == "J005") {
      close();
      sums.emplace();
      ++sheets;
    } else if (f[0] == "J100" && f.at(at.level) == "1") {
      if (at.opening) sums->first += signedAmount(f.at(*at.opening), f.at(*at.opening + 1));
      sums->second += signedAmount(f.at(at.final), f.at(at.final + 1));
    }
  }
  close();
  EXPECT_GT(sheets, 0);
}

}  // namespace apuracao::sped::ecd::testing
