// Binds a caller's values to the search dialog's statement while one search
// is shown (every search reopens the statement, so they are bound on each
// opening) and formats one money column; the dialog's own query handling is
// put back when the binding goes out of scope.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/db/Dataset.h"

namespace apuracao::assessment {

class SearchBinding {
 public:
  SearchBinding(db::Dataset& query, std::function<void(db::Dataset&)> bind, std::string moneyColumn,
                std::string format)
      : query_(query), beforeOpen_(query.beforeOpen), afterOpen_(query.afterOpen) {
    query_.beforeOpen = [bind = std::move(bind)](db::Dataset& d) { bind(d); };
    query_.afterOpen = [own = afterOpen_, column = std::move(moneyColumn), format = std::move(format)](
                           db::Dataset& d) {
      if (own) own(d);
      if (db::Field* field = d.findField(column); field != nullptr) field->displayFormat = format;
    };
  }
  ~SearchBinding() {
    query_.beforeOpen = std::move(beforeOpen_);
    query_.afterOpen = std::move(afterOpen_);
  }
  SearchBinding(const SearchBinding&) = delete;
  SearchBinding& operator=(const SearchBinding&) = delete;

 private:
  db::Dataset& query_;
  db::Dataset::Handler beforeOpen_;
  db::Dataset::Handler afterOpen_;
};

}  // namespace apuracao::assessment
