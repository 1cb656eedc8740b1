// The ECD book type (the company's FORMA_ESCRITURACAO_SPED) and what it
// decides: which records block I holds, the book-nature boxes it requires, and
// the book's name in I030 and J900.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace apuracao::sped::ecd {

struct BookType {
  char code = 'G';  // G, R, A, B or Z

  [[nodiscard]] bool writesBookNatures() const { return code != 'G'; }          // I012
  [[nodiscard]] bool hashesAccountant() const { return code == 'R' || code == 'B'; }
  [[nodiscard]] bool writesHistories() const { return code != 'B'; }            // I075
  [[nodiscard]] bool writesEntries() const { return code == 'G' || code == 'R' || code == 'A'; }  // I200
  [[nodiscard]] bool writesDailyBalances() const { return code == 'B'; }        // I300
  [[nodiscard]] bool writesAuxiliaryLedger() const { return code == 'Z'; }      // I500
  [[nodiscard]] bool listsAuxiliaryAccounts() const { return code == 'A' || code == 'R' || code == 'Z'; }  // I015

  // Whether the checked boxes suit the book type: "R"/"B" need one of boxes
  // 1 to 10, "A"/"Z" box 11 or 12; "G" needs none.
  [[nodiscard]] bool acceptsNatures(const std::array<bool, 12>& boxes) const;
  // Whether book-nature box 1 to 12 may be checked: none for "G", 1 to 10 for
  // "R"/"B", 11 and 12 for "A"/"Z"; unknown (no rule) for any other type.
  [[nodiscard]] std::optional<bool> natureAvailable(int box) const;
  // The checked boxes are all available, and 11 and 12 are not both checked.
  [[nodiscard]] bool allowsNatures(const std::array<bool, 12>& boxes) const;

  // NAT_LIVR of I030 and J900; empty for an unknown type.
  [[nodiscard]] std::string_view bookName() const;
};

// NAT_LIVR of I012 for box 1 to 12.
std::string_view natureName(int box);

}  // namespace apuracao::sped::ecd
