// A small table for the dataset tests, on the test run's engine, with a dataset
// wired to it the way the screens wire theirs: a list query, the three update
// statements and a key.
#pragma once

#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/testing/ScratchDatabase.h"

namespace apuracao::db::testing {

// How rows() writes a stored value: dates in their ISO form, null as "~", the rest as read.
inline std::string storedText(const Value& value) {
  switch (value.type()) {
    case ValueType::Null: return "~";
    case ValueType::Date: return value.asDate().iso();
    case ValueType::DateTime: return value.asDateTime().iso();
    default: return value.asText();
  }
}

class ItemDatabase {
 public:
  ItemDatabase() {
    db.execute(db.dialect().schemaText(
        "CREATE TABLE ITEM(ID INTEGER PRIMARY KEY, NOME VARCHAR2(40) NOT NULL UNIQUE, VALOR NUMBER(15,2), "
        "DATA DATE, OBS TEXT);"
        "INSERT INTO ITEM VALUES (1, 'Caneta', 2.5, '2024-03-31', 'azul'), (2, 'Lápis', 1, NULL, NULL), "
        "(3, 'Borracha', NULL, NULL, '');"));
  }

  void wire(Dataset& ds) const {
    ds.name = "MainTable";
    ds.sql = {"SELECT ID, NOME, VALOR, DATA, OBS FROM ITEM", "ORDER BY ID"};
    ds.insertSql = {"INSERT INTO ITEM(ID, NOME, VALOR, DATA, OBS) VALUES (:ID, :NOME, :VALOR, :DATA, :OBS)"};
    ds.modifySql = {"UPDATE ITEM SET ID = :ID, NOME = :NOME, VALOR = :VALOR, DATA = :DATA, OBS = :OBS",
                    "WHERE ID = :OLD_ID"};
    ds.deleteSql = {"DELETE FROM ITEM WHERE ID = :OLD_ID"};
    ds.keyFields = {"ID"};
  }

  // The stored rows, one "id|nome|valor|data|obs" line each, separated by ';'.
  std::string rows() {
    std::string text;
    Query q(db, "SELECT ID, NOME, VALOR, DATA, OBS FROM ITEM ORDER BY ID");
    for (q.open(); !q.eof(); q.next()) {
      if (!text.empty()) text += ';';
      for (int c = 0; c < q.fieldCount(); ++c) {
        if (c > 0) text += '|';
        text += storedText(q.field(c));
      }
    }
    return text;
  }

  Connection db = scratchDatabase();
};

}  // namespace apuracao::db::testing
