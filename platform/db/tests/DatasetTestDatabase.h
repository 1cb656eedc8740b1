// A small table for the dataset tests, with a dataset wired to it the way the
// screens wire theirs: a list query, the three update statements and a key.
#pragma once

#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"

namespace apuracao::db::testing {

class ItemDatabase {
 public:
  ItemDatabase() {
    db.execute(
        "CREATE TABLE ITEM(ID INTEGER PRIMARY KEY, NOME VARCHAR2(40) NOT NULL UNIQUE, VALOR NUMBER(15,2), "
        "DATA DATE, OBS CLOB);"
        "INSERT INTO ITEM VALUES (1, 'Caneta', 2.5, '2024-03-31', 'azul'), (2, 'Lápis', 1, NULL, NULL), "
        "(3, 'Borracha', NULL, NULL, '');");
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

  // The stored rows, one "id|nome|valor|data|obs" line each, null written as "~".
  std::string rows() {
    Query q(db,
            "SELECT group_concat(ID || '|' || NOME || '|' || IFNULL(VALOR, '~') || '|' || IFNULL(DATA, '~') || '|' || "
            "IFNULL(OBS, '~'), ';') FROM (SELECT * FROM ITEM ORDER BY ID)");
    return q.scalar().asText();
  }

  Connection db = Connection::openMemory();
};

}  // namespace apuracao::db::testing
