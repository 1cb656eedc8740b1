// A small ERP database for the assessment tests: head company 1 with a branch
// (2, left out of the company box) and an affiliate (3, kept), company 5 the
// user may not see; the server clock fixed at 10/06/2025 14:30.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/SessionQueries.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/erp/testing/ErpTestDatabase.h"

namespace apuracao::assessment::testing {

inline db::Connection assessmentDatabase() {
  db::Connection connection = erp::testing::emptyErpDatabase();
  connection.execute(R"sql(
    INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, TIPO_PESSOA, CGC, INSCRICAO_ESTADUAL, UF) VALUES
      (1, 'Alfa Indústria', 'J', '11222333000181', '110042490114', 'SP'),
      (2, 'Alfa Filial Recife', 'J', '11222333000262', NULL, 'PE'),
      (3, 'Beta Coligada', 'F', '12345678909', NULL, 'SP'),
      (5, 'Gama Sem Acesso', 'J', '99888777000166', NULL, 'SP');
    INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL, COLIGADA) VALUES
      (1, 1, 2, 1, 0), (2, 1, 3, 2, 1);
  )sql");
  const std::string user = data::UsuarioAtual(connection);
  for (int company : {1, 2, 3})
    connection.execute("INSERT INTO USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('" + user + "', " +
                       std::to_string(company) + ")");
  connection.call("PKG_KORVA.SET_DATA_HORA_SERVIDOR", {db::DateTime(db::Date(2025, 6, 10), 14, 30, 0)});
  return connection;
}

// An assessment row with the given columns (SQL literals) besides key and company.
inline void insertAssessment(db::Connection& connection, std::int64_t id, std::int64_t company,
                             const std::string& columns = {}, const std::string& values = {}) {
  // Built by appending: g++ 12 at -O3 reports a false -Wrestrict on a literal joined to a temporary string.
  std::string sql = "INSERT INTO APURACAO_CONTABIL (ID_APURACAO_CONTABIL, CODIGO_EMPRESA";
  if (!columns.empty()) sql.append(", ").append(columns);
  sql.append(") VALUES (").append(std::to_string(id)).append(", ").append(std::to_string(company));
  if (!values.empty()) sql.append(", ").append(values);
  sql.append(")");
  connection.execute(sql);
}

// A file kept in the assessment row, bound: the engines spell a blob literal differently.
inline void storeFile(db::Connection& connection, std::int64_t id, const std::string& column,
                      std::string_view bytes) {
  db::Query q(connection, "UPDATE APURACAO_CONTABIL SET " + column + " = :bytes WHERE ID_APURACAO_CONTABIL = :id");
  q.setParam("bytes", db::Blob{{bytes.begin(), bytes.end()}});
  q.setParam("id", id);
  q.execute();
}

inline db::Value storedValue(db::Connection& connection, std::int64_t id, const std::string& column) {
  db::Query q(connection, "SELECT " + column + " FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :id");
  q.setParam("id", id);
  return q.scalar();
}

}  // namespace apuracao::assessment::testing
