// A fresh in-memory ERP database with the session objects, a few ERP tables
// shaped as the ERP schema has them, and the server side installed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/erp/server/ServerSide.h"

namespace apuracao::erp::testing {

inline std::string sessionSchema() {
  const char* root = std::getenv("APURACAO_SOURCE_DIR");
  std::ifstream file(std::string(root != nullptr ? root : ".") + "/platform/erp/schema/00_session.sql");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline constexpr const char* kErpTables = R"sql(
CREATE TABLE EMPRESA (CODIGO_EMPRESA INTEGER PRIMARY KEY, RAZAO_SOCIAL VARCHAR(150) NOT NULL, LOGOTIPO BLOB);
CREATE TABLE FILIAL (
  ID_FILIAL INTEGER PRIMARY KEY CHECK (ID_FILIAL > 0),
  CODIGO_EMPRESA INTEGER NOT NULL REFERENCES EMPRESA (CODIGO_EMPRESA),
  CODIGO_EMPRESA_FILIAL INTEGER NOT NULL REFERENCES EMPRESA (CODIGO_EMPRESA),
  COLIGADA INTEGER NOT NULL DEFAULT 0);
CREATE TABLE CONTA_CONTABIL (
  CODIGO_CONTA_CONTABIL INTEGER PRIMARY KEY, CODIGO_EMPRESA INTEGER NOT NULL, CONTA INTEGER NOT NULL,
  CLASSIFICACAO VARCHAR(40) NOT NULL, SEQUENCIAL_PAI INTEGER REFERENCES CONTA_CONTABIL (CODIGO_CONTA_CONTABIL));
CREATE TABLE PLANO_CONTAS_REFERENCIAL (
  ID_PLANO_CONTAS_REFERENCIAL INTEGER PRIMARY KEY, CODIGO VARCHAR(40) NOT NULL,
  DATA_INICIO_VALIDADE DATE NOT NULL, DATA_FIM_VALIDADE DATE);
CREATE TABLE CONTA_CONTABIL_REFERENCIAL (
  ID_CONTA_CONTABIL_REFERENCIAL INTEGER PRIMARY KEY, CODIGO_CONTA_CONTABIL INTEGER NOT NULL,
  ID_PLANO_CONTAS_REFERENCIAL INTEGER NOT NULL, ANO_INICIO INTEGER, ANO_FIM INTEGER);
CREATE TABLE ITEM_LANCAMENTO_CONTABIL (
  ID_ITEM_LANCAMENTO INTEGER PRIMARY KEY, ID_LANCAMENTO_CONTABIL INTEGER NOT NULL,
  CODIGO_CONTA_CONTABIL INTEGER NOT NULL, TIPO CHAR(1) NOT NULL CHECK (TIPO IN ('D', 'C')), VALOR NUMBER(15,2) NOT NULL);
CREATE TABLE SALDO_CONTA (
  CODIGO_CONTA_CONTABIL INTEGER NOT NULL, DATA DATE NOT NULL, ID_FILIAL INTEGER NOT NULL DEFAULT 0,
  TOTAL_DEBITO NUMBER(17,2) NOT NULL DEFAULT 0, TOTAL_CREDITO NUMBER(17,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (CODIGO_CONTA_CONTABIL, DATA, ID_FILIAL));
CREATE TABLE VERSAO_LEIAUTE_SPED (
  ESCRITURACAO CHAR(3) NOT NULL, SITUACAO_ESPECIAL CHAR(1) NOT NULL, DATA_INICIO DATE NOT NULL, DATA_FIM DATE,
  VERSAO VARCHAR(4) NOT NULL, PRIMARY KEY (ESCRITURACAO, SITUACAO_ESPECIAL, DATA_INICIO));
)sql";

inline db::Connection openErpDatabase(const std::string& path = ":memory:") {
  auto connection = db::Connection::open(path);
  connection.execute(sessionSchema());
  installServerSide(connection);
  return connection;
}

class ServerSideTest : public ::testing::Test {
 protected:
  void SetUp() override { connection.execute(kErpTables); }

  db::Value sql(const std::string& text) {
    db::Query query(connection, text);
    return query.scalar();
  }

  db::Connection connection = openErpDatabase();
};

}  // namespace apuracao::erp::testing
