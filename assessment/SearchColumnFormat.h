// Shows one money column of the search dialog with a display format while
// one search is open (every search reopens the statement); the dialog's own
// handling after opening is put back when this goes out of scope. Values the
// statement needs are bound by the dialog's Open itself.
#pragma once

#include <string>
#include <utility>

#include "platform/db/Dataset.h"

namespace apuracao::assessment {

class SearchColumnFormat {
 public:
  SearchColumnFormat(db::Dataset& query, std::string column, std::string format)
      : query_(query), afterOpen_(query.afterOpen) {
    query_.afterOpen = [own = afterOpen_, column = std::move(column), format = std::move(format)](db::Dataset& d) {
      if (own) own(d);
      if (db::Field* field = d.findField(column); field != nullptr) field->displayFormat = format;
    };
  }
  ~SearchColumnFormat() { query_.afterOpen = std::move(afterOpen_); }
  SearchColumnFormat(const SearchColumnFormat&) = delete;
  SearchColumnFormat& operator=(const SearchColumnFormat&) = delete;

 private:
  db::Dataset& query_;
  db::Dataset::Handler afterOpen_;
};

}  // namespace apuracao::assessment
