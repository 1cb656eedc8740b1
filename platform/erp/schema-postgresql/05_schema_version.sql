-- Schema version of this database. One row; opening a database of an older
-- version upgrades it, a newer one is refused (ErpDatabase).
CREATE TABLE ERP_VERSAO_ESQUEMA (
  ID                BIGINT PRIMARY KEY CHECK (ID = 1),
  VERSAO            BIGINT NOT NULL,
  DATA_ATUALIZACAO  TIMESTAMP(0) NOT NULL
);
