// The next value of a sequence, for the rows a procedure inserts one by one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/Query.h"

namespace apuracao::erp {

inline std::int64_t nextKey(db::Connection& connection, std::string_view sequence) {
  db::Query query(connection, std::string("SELECT NEXTVAL('").append(sequence).append("')"));
  return query.scalar().asInt();
}

}  // namespace apuracao::erp
