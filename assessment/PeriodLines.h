// The rows of one period of a book of numbered lines (LALUR, LACS, L210) as
// the computed lines read them: V(n), the value of line n, and S(a, b), the
// sum over the lines whose numeric code lies between a and b. Codes are read
// as numbers ("166.03" lies between 166 and 167); a code that is not a number
// takes part in nothing. Stores are kept in memory until written together.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Date.h"
#include "platform/db/Decimal.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::assessment {

// Where a book keeps its lines: the period table and its key, the catalogue and its key.
struct LineTables {
  std::string_view periodTable;
  std::string_view periodKey;
  std::string_view catalogueTable;
  std::string_view catalogueKey;
};

class PeriodLines {
 public:
  PeriodLines(db::Connection& connection, const LineTables& tables, std::int64_t idApuracaoContabil,
              const db::Date& dataInicial, const db::Date& dataFinal);

  // V(n): the first row of that code (by key), 0 without one; NULL counts as 0.
  [[nodiscard]] db::Decimal v(int code) const;
  // S(a, b), both ends included.
  [[nodiscard]] db::Decimal s(std::string_view from, std::string_view to) const;
  // The catalogue TIPO of line n ("E", "CA", "CNA", "R"), empty without a row.
  [[nodiscard]] std::string tipo(int code) const;

  // Stores the line's first row; a line without a row stores nothing.
  void store(int code, const db::Decimal& valor);
  // Writes what was stored and changed, by key; the caller holds the transaction.
  void write(db::Connection& connection) const;

 private:
  struct Row {
    std::int64_t id;
    db::Decimal code;
    std::string tipo;
    db::Decimal valor;
    std::optional<db::Decimal> stored;  // as read; null when the row had none
  };
  [[nodiscard]] const Row* find(int code) const;

  LineTables tables_;
  std::vector<Row> rows_;
  std::map<std::int64_t, db::Decimal> changed_;
};

}  // namespace apuracao::assessment
