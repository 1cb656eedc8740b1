/*
 * Reads a value list into a sorted, duplicate-free set of branch identifiers. The set then either
 * filters rows in code (contains) or builds a SQL IN condition whose parameters bind() fills.
 * sqlCondition and bind must be called on the same set so the parameter names match.
 */
#include "sped/ecd/BranchSet.h"

#include "platform/db/Query.h"

namespace apuracao::sped::ecd {

BranchSet BranchSet::fromValueList(db::Connection& connection, std::int64_t key) {
  db::Query query(connection, "SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :chave AND NUMERO IS NOT NULL");
  query.setParam("chave", key);
  std::vector<std::int64_t> ids;
  for (query.open(); !query.eof(); query.next()) {
    // A number with a fraction equals no branch identifier.
    const db::Decimal number = query.decimal(0);
    // A value such as 3.0 is kept as 3, while 3.5 is dropped.
    if (number.isInteger()) ids.push_back(number.truncated(0).toInt64());
  }
  // Sorting and removing duplicates means each identifier is bound to exactly one parameter.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return BranchSet(std::move(ids));
}

std::string BranchSet::sqlCondition(std::string_view column) const {
  // An empty set yields a condition that no row meets, instead of an empty "IN ()".
  if (ids_.empty()) return "1 = 0";
  std::string sql = "COALESCE(" + std::string(column) + ", 0) IN (";
  // For example, ids {0, 4} and column "f" give "COALESCE(f, 0) IN (:filial_1, :filial_2)".
  for (std::size_t i = 0; i < ids_.size(); ++i) sql += (i == 0 ? ":filial_" : ", :filial_") + std::to_string(i + 1);
  return sql + ")";
}

void BranchSet::bind(db::Query& query) const {
  // Parameter i + 1 takes ids_[i], matching the names sqlCondition built.
  for (std::size_t i = 0; i < ids_.size(); ++i) query.setParam("filial_" + std::to_string(i + 1), ids_[i]);
}

}  // namespace apuracao::sped::ecd
