// The branches a run selected (value list 3: ID_FILIAL, 0 for the head
// office), held for the streams that test each row here instead of in SQL:
// a handful of numbers, read once, that a record group on a connection of its
// own can use too (value lists live in the session that filled them).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace apuracao::db {
class Connection;
class Query;
}

namespace apuracao::sped::ecd {

class BranchSet {
 public:
  BranchSet() = default;
  explicit BranchSet(std::vector<std::int64_t> ids) : ids_(std::move(ids)) {}
  // The whole numbers of value list `key` as the session holds it now.
  static BranchSet fromValueList(db::Connection& connection, std::int64_t key);

  // An item's branch: null and 0 are the head office.
  [[nodiscard]] bool contains(std::int64_t branch) const {
    return std::find(ids_.begin(), ids_.end(), branch) != ids_.end();
  }

  // SQL condition: the branch column (null read as 0) is one of the set, as
  // parameters :filial_1, :filial_2, ... that bind() sets.
  [[nodiscard]] std::string sqlCondition(std::string_view column) const;
  void bind(db::Query& query) const;

 private:
  std::vector<std::int64_t> ids_;
};

}  // namespace apuracao::sped::ecd
