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
    if (number.isInteger()) ids.push_back(number.truncated(0).toInt64());
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return BranchSet(std::move(ids));
}

}  // namespace apuracao::sped::ecd
