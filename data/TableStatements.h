// The insert, modify and delete statements of a dataset that edits rows of one
// table through cached updates: every listed column is written, the row is
// found by its key as read (:OLD_key).
#pragma once

#include <span>
#include <string_view>

namespace apuracao::db {
class Dataset;
}

namespace apuracao::data {

// `columns` holds the key too; the key is also the dataset's key field.
void setTableStatements(db::Dataset& dataset, std::string_view table, std::string_view key,
                        std::span<const char* const> columns);

}  // namespace apuracao::data
