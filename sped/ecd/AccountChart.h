// A company's chart of accounts, held in memory for the run (its size grows
// with the accounts, never with the entries).
//
// Accounts are kept sorted by their trimmed classification. An account's
// descendants are the accounts whose classification begins with its own, so
// in that order they follow it in one contiguous range: the aggregate rolls
// up over that range instead of asking the database once per account.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/Date.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecd {

struct Account {
  std::int64_t id = 0;             // CODIGO_CONTA_CONTABIL
  std::int64_t conta = 0;          // CONTA, the reduced code
  std::string classification;      // as stored
  std::string code;                // trimmed classification (COD_CTA)
  std::string parentCode;          // trimmed classification of the parent, empty without one
  bool hasParent = false;
  std::string description;         // as stored
  int group = 0;                   // GRUPO_CONTAS: 1 assets, 2 liabilities, 3 equity, 4 result
  bool active = false;             // ATIVA
  std::optional<db::Date> created; // DATA_CRIACAO
  std::string analyticOrigin;      // ORIGEM_ANALITICA: B, C, F or empty
  std::string classificationType;  // TIPO_CLASSIFICACAO
  std::optional<std::int64_t> resultAccount;  // CODIGO_CONTA_RESULTADO
  bool hasChildren = false;        // POSSUI_FILHOS
  bool balanceSheet = false;       // BALANCO_PATRIMONIAL
  int level = 0;                   // NIVEL of the classification, 0 when it has none

  // The level rule: level 1, or another level with a parent classification.
  [[nodiscard]] bool passesLevelRule() const { return level == 1 || hasParent; }
};

class AccountChart {
 public:
  static AccountChart load(db::Connection& connection, std::int64_t company);

  [[nodiscard]] std::int64_t company() const { return company_; }
  [[nodiscard]] const std::vector<Account>& accounts() const { return accounts_; }
  [[nodiscard]] std::size_t size() const { return accounts_.size(); }
  [[nodiscard]] const Account& operator[](std::size_t index) const { return accounts_[index]; }
  [[nodiscard]] std::optional<std::size_t> indexOf(std::int64_t accountId) const;
  [[nodiscard]] std::optional<std::size_t> indexOfCode(std::string_view code) const;
  // One past the last descendant of the account at `index` (the range starts at `index`).
  [[nodiscard]] std::size_t descendantsEnd(std::size_t index) const { return descendantsEnd_[index]; }

 private:
  std::int64_t company_ = 0;
  std::vector<Account> accounts_;
  std::vector<std::size_t> descendantsEnd_;
  std::unordered_map<std::int64_t, std::size_t> byId_;
};

// Leading and trailing blanks removed (the database's TRIM).
std::string trimBlanks(std::string_view text);

}  // namespace apuracao::sped::ecd
