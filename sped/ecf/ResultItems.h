// The items of the company's result accounts (GRUPO_CONTAS 4) in entries that
// are not closing entries, every branch, summed by account and day: what
// K355 and L300 make their periods' movements of. Read in one pass for the
// range asked for, and again only when a later range reaches past it; each
// period's sums are then made in memory.
//
// With it, the accounts' referential mappings (CONTA_CONTABIL_REFERENCIAL
// with their PLANO_CONTAS_REFERENCIAL rows), read once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Date.h"
#include "sped/ecf/DailyMovements.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecf {

struct ReferentialMapping {
  std::int64_t account = 0;     // CODIGO_CONTA_CONTABIL
  std::optional<int> lastYear;  // ANO_FIM
  std::string code;             // the referential code, trimmed
  db::Date validFrom;           // DATA_INICIO_VALIDADE
  std::optional<db::Date> validTo;
};

class ResultItems {
 public:
  ResultItems(db::Connection& connection, std::int64_t company) : connection_(connection), company_(company) {}

  // Debits minus credits by account (CODIGO_CONTA_CONTABIL) and day, covering at least [from, to].
  const DailyMovements<std::int64_t>& days(db::Date from, db::Date to);
  // Every mapping of the company's accounts, by account.
  const std::vector<ReferentialMapping>& mappings();

 private:
  db::Connection& connection_;
  std::int64_t company_;
  std::optional<std::pair<db::Date, db::Date>> read_;
  DailyMovements<std::int64_t> days_;
  std::optional<std::vector<ReferentialMapping>> mappings_;
};

}  // namespace apuracao::sped::ecf
