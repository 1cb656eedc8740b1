// Checks of the ERP database's accounting invariants, shared by the tests.
#pragma once

#include <cstdint>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace apuracao::erp::tests {

inline std::int64_t count(db::Connection& connection, const char* sql) {
  db::Query query(connection, sql);
  return query.scalar().asInt();
}

// (account, day, branch) groups whose SALDO_CONTA row differs from the sums of the items, both ways.
inline std::int64_t dailyBalanceMismatches(db::Connection& connection) {
  return count(connection,
               "WITH SOMAS AS ("
               "  SELECT i.CODIGO_CONTA_CONTABIL AS CONTA, l.DATA AS DIA, COALESCE(i.ID_FILIAL, 0) AS FILIAL,"
               "         COALESCE(DSUM(CASE WHEN i.TIPO = 'D' THEN i.VALOR END), 0) AS DEBITO,"
               "         COALESCE(DSUM(CASE WHEN i.TIPO = 'C' THEN i.VALOR END), 0) AS CREDITO"
               "    FROM ITEM_LANCAMENTO_CONTABIL i"
               "    JOIN LANCAMENTO_CONTABIL l ON l.ID_LANCAMENTO_CONTABIL = i.ID_LANCAMENTO_CONTABIL"
               "   GROUP BY 1, 2, 3),"
               " SALDOS AS (SELECT CODIGO_CONTA_CONTABIL, DATA, ID_FILIAL, TOTAL_DEBITO, TOTAL_CREDITO FROM SALDO_CONTA)"
               " SELECT (SELECT COUNT(*) FROM (SELECT * FROM SOMAS EXCEPT SELECT * FROM SALDOS) AS FALTAM)"
               "      + (SELECT COUNT(*) FROM (SELECT * FROM SALDOS EXCEPT SELECT * FROM SOMAS) AS SOBRAM)");
}

// Entries whose debits differ from their credits.
inline std::int64_t unbalancedEntries(db::Connection& connection) {
  return count(connection,
               "SELECT COUNT(*) FROM (SELECT ID_LANCAMENTO_CONTABIL FROM ITEM_LANCAMENTO_CONTABIL"
               " GROUP BY ID_LANCAMENTO_CONTABIL"
               " HAVING DSUM(CASE WHEN TIPO = 'D' THEN VALOR ELSE -VALOR END) <> 0) AS DESBALANCEADOS");
}

// Result accounts (and branches) with a balance left after all entries, closing included.
inline std::int64_t resultAccountsNotZero(db::Connection& connection) {
  return count(connection,
               "SELECT COUNT(*) FROM (SELECT c.CODIGO_CONTA_CONTABIL, COALESCE(i.ID_FILIAL, 0)"
               "  FROM ITEM_LANCAMENTO_CONTABIL i"
               "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = i.CODIGO_CONTA_CONTABIL"
               " WHERE c.GRUPO_CONTAS = 4"
               " GROUP BY 1, 2 HAVING DSUM(CASE WHEN i.TIPO = 'D' THEN i.VALOR ELSE -i.VALOR END) <> 0) AS RESTAM");
}

}  // namespace apuracao::erp::tests
