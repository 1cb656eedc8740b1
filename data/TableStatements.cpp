/*
 * Builds the three statements in one pass over the columns. Every column goes into the INSERT
 * lists, every column but the key goes into the SET list, and the key's value as read locates the
 * row for UPDATE and DELETE.
 */
#include "data/TableStatements.h"

#include <string>

#include "platform/db/Dataset.h"

namespace apuracao::data {

void setTableStatements(db::Dataset& dataset, std::string_view table, std::string_view key,
                        std::span<const char* const> columns) {
  std::string names;
  std::string values;
  std::string assignments;
  // For example, table T, key ID and columns ID, NOME give "INSERT INTO T (ID, NOME) VALUES (:ID,
  // :NOME)", "UPDATE T SET NOME = :NOME WHERE ID = :OLD_ID" and "DELETE FROM T WHERE ID =
  // :OLD_ID".
  for (const std::string_view column : columns) {
    names.append(names.empty() ? "" : ", ").append(column);
    values.append(values.empty() ? ":" : ", :").append(column);
    if (column != key) assignments.append(assignments.empty() ? "" : ", ").append(column).append(" = :").append(column);
  }
  const std::string byKey = std::string("WHERE ").append(key).append(" = :OLD_").append(key);
  dataset.insertSql.assign({std::string("INSERT INTO ").append(table).append(" (").append(names).append(")"),
                            std::string("VALUES (").append(values).append(")")});
  dataset.modifySql.assign({std::string("UPDATE ").append(table).append(" SET ").append(assignments), byKey});
  dataset.deleteSql.assign({std::string("DELETE FROM ").append(table), byKey});
  dataset.keyFields = {std::string(key)};
}

}  // namespace apuracao::data
