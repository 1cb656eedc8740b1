// The rules on what the records say together, beyond each record's own
// fields: balances that add up, entries whose debits and credits match their
// amount, accounts under synthetic parents, balance sheets that balance, and
// period records inside the file's period. Fields are found by their names
// in the layout, so each rule holds for every version that has the fields.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sped/check/Amount.h"
#include "sped/check/CompiledLayout.h"
#include "sped/check/FindingList.h"

namespace apuracao::sped::check {

class BookRules {
 public:
  BookRules(const CompiledLayout& layout, FindingList& findings);

  // Every record, in file order; `fields[0]` is its code and the count matches the layout.
  void record(const CompiledRecord& record, std::span<const std::string_view> fields, std::int64_t line);
  void finish();

 private:
  struct BalanceFields {  // I155, K155
    int opening = -1, debits = -1, credits = -1, closing = -1;
  };
  struct AccountFields {  // I050, J050
    int level = -1, account = -1, parent = -1, kind = -1;
  };
  struct SheetLine {
    int level = -1, group = -1;
    std::vector<int> values;  // each value column; its indicator follows it
  };
  struct Sheet {
    std::int64_t line = 0;  // of its J005
    int assets = 0, liabilities = 0;
    std::vector<Amount> sums;
  };
  struct Entry {
    std::int64_t line = 0;
    Amount amount = 0, debits = 0, credits = 0;
  };

  void balance(const CompiledRecord& record, std::span<const std::string_view> f, std::int64_t line);
  void account(std::span<const std::string_view> f, std::int64_t line);
  void closeEntry();
  void closeSheet();
  void period(const CompiledRecord& record, std::span<const std::string_view> f, std::int64_t line);

  const CompiledLayout& layout_;
  FindingList& findings_;
  std::string balanceRecord_, accountRecord_;
  BalanceFields balance_;
  AccountFields accountFields_;
  int entryAmount_ = -1, itemAmount_ = -1, itemIndicator_ = -1;
  SheetLine sheetLine_;
  std::optional<Entry> entry_;
  std::optional<Sheet> sheet_;
  std::unordered_map<std::string, int> syntheticLevels_;  // the chart's synthetic accounts so far
  int periodStart_ = -1, periodEnd_ = -1;                  // 0000's DT_INI and DT_FIN (YYYYMMDD)
};

}  // namespace apuracao::sped::check
