// The findings of one check: all counted, the first ones kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sped/check/Finding.h"

namespace apuracao::sped::check {

// Counts every finding but keeps only the first kept ones, in the order added, so memory stays
// bounded however many errors a file has.
class FindingList {
 public:
  explicit FindingList(std::size_t kept) : kept_(kept) {}

  void add(std::int64_t line, std::string_view rule, std::string detail) {
    ++count_;
    if (findings_.size() < kept_) findings_.push_back({line, std::string(rule), std::move(detail)});
  }
  [[nodiscard]] std::int64_t count() const { return count_; }
  // Moves the kept findings out; finish calls it once, after the last add.
  std::vector<Finding> take() { return std::move(findings_); }

 private:
  std::size_t kept_;
  std::int64_t count_ = 0;
  std::vector<Finding> findings_;
};

}  // namespace apuracao::sped::check
