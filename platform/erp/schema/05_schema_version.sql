-- Schema version of this database file. One row; opening a file of an older
-- version upgrades it, a newer one is refused (ErpDatabase).
CREATE TABLE ERP_VERSAO_ESQUEMA (
  ID                INTEGER PRIMARY KEY CHECK (ID = 1),
  VERSAO            INTEGER NOT NULL,
  DATA_ATUALIZACAO  TIMESTAMP NOT NULL
);
