/*
 * Keeps the session's pending accounting inconsistencies in an in-memory list and writes them, on
 * request, to INCONSISTENCIA_CONTABILIZACAO. registerInconsistenciaFunctions installs three SQL
 * functions that share one list. registerInconsistenciaContabil installs procedures that reach
 * that list only by running those SQL functions, so the functions must already be registered on
 * the same handle. registerPendingInconsistencies keeps a separate list held by its three
 * procedures alone and writes it through the connection inside a transaction. Neither write
 * empties the list; only ZERA_INCONSISTENCIA does, so writing twice without clearing inserts the
 * same rows twice.
 */
#include "platform/erp/server/InconsistenciaContabil.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/erp/server/NestedStatement.h"
#include "platform/erp/server/SqlFunction.h"

namespace apuracao::erp {
namespace {

// CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO
using Inconsistency = std::array<db::Value, 6>;
using PendingList = std::vector<Inconsistency>;

// Parameters numbered in order, which both the nested statement and a query bind.
constexpr const char* kInsert =
    "INSERT INTO INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)"
    " VALUES (:1, :2, :3, :4, :5, :6)";

// Needs at least six values. Company and date are converted to integer and date when present, so
// the insert gets typed values; null stays null, and key, kind, document and description pass
// through as given.
Inconsistency inconsistencyOf(std::span<const db::Value> a) {
  Inconsistency row{db::Value(), db::Value(), a[2], a[3], a[4], a[5]};
  if (!a[0].isNull()) row[0] = a[0].asInt();
  if (!a[1].isNull()) row[1] = a[1].asDate();
  return row;
}

// Runs from inside a SQL function call, so each row is inserted by a nested statement on the same
// handle and belongs to whatever encloses the calling statement. The result is the list's size:
// three pending rows give 3.
db::Value write(sqlite3* handle, const PendingList& pending) {
  for (const Inconsistency& row : pending) {
    NestedStatement insert(handle, kInsert);
    for (int i = 0; i < 6; ++i) insert.bind(i + 1, row[static_cast<std::size_t>(i)]);
    insert.step();
  }
  return static_cast<std::int64_t>(pending.size());
}

// The insert is prepared once and rebound per row through the names "1" to "6", which match :1 to
// :6. All rows go through one transaction, and the count is returned only after its commit.
db::Value write(db::Connection& connection, const PendingList& pending) {
  db::Transaction transaction(connection);
  db::Query insert(connection, kInsert);
  for (const Inconsistency& row : pending) {
    for (std::size_t i = 0; i < row.size(); ++i) insert.setParam(std::to_string(i + 1), row[i]);
    insert.execute();
  }
  transaction.commit();
  return static_cast<std::int64_t>(pending.size());
}

// Runs `sql` as one unit: a savepoint inside the caller's transaction, else a transaction of its own.
db::Value runAtomically(db::Connection& connection, const char* sql) {
  db::Transaction transaction(connection);
  db::Value result = db::Query(connection, sql).scalar();
  transaction.commit();
  return result;
}

}  // namespace

void registerInconsistenciaFunctions(db::Connection& connection) {
  sqlite3* handle = connection.handle();
  // The three lambdas capture this one list: REGISTRA appends to it, GRAVA reads it and ZERA
  // empties it.
  auto pending = std::make_shared<PendingList>();
  registerSqlFunction(handle, "REGISTRA_INCONSISTENCIA", 6, [pending](sqlite3*, std::span<const db::Value> a) {
    pending->push_back(inconsistencyOf(a));
    return db::Value();
  });
  registerSqlFunction(handle, "GRAVA_INCONSISTENCIA", 0,
                      [pending](sqlite3* h, std::span<const db::Value>) { return write(h, *pending); });
  registerSqlFunction(handle, "ZERA_INCONSISTENCIA", 0, [pending](sqlite3*, std::span<const db::Value>) {
    pending->clear();
    return db::Value();
  });

}

void registerInconsistenciaContabil(db::Connection& connection) {
  connection.registerProcedure("PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA",
                               [](db::Connection& c, std::span<const db::Value> a) {
                                 // A call with fewer than six arguments is padded with null values
                                 // and one with more is cut to six, so the six-parameter SQL
                                 // function always receives exactly six.
                                 std::vector<db::Value> six(a.begin(), a.end());
                                 six.resize(6);
                                 db::Query query(c, "SELECT REGISTRA_INCONSISTENCIA(:1, :2, :3, :4, :5, :6)");
                                 for (std::size_t i = 0; i < six.size(); ++i)
                                   query.setParam(std::to_string(i + 1), six[i]);
                                 return query.scalar();
                               });
  connection.registerProcedure("PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
                               [](db::Connection& c, std::span<const db::Value>) {
                                 // Going through runAtomically makes the nested inserts of
                                 // GRAVA_INCONSISTENCIA one unit: a savepoint inside a caller's
                                 // transaction, else a transaction of its own.
                                 return runAtomically(c, "SELECT GRAVA_INCONSISTENCIA()");
                               });
  connection.registerProcedure("PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA",
                               [](db::Connection& c, std::span<const db::Value>) {
                                 db::Query query(c, "SELECT ZERA_INCONSISTENCIA()");
                                 return query.scalar();
                               });
}

void registerPendingInconsistencies(db::Connection& connection) {
  // A list of its own, unrelated to the one the SQL functions share.
  auto pending = std::make_shared<PendingList>();
  connection.registerProcedure("PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA",
                               [pending](db::Connection&, std::span<const db::Value> a) {
                                 std::vector<db::Value> six(a.begin(), a.end());
                                 six.resize(6);
                                 // Padded to six the same way before conversion, since
                                 // inconsistencyOf reads indexes 0 to 5.
                                 pending->push_back(inconsistencyOf(six));
                                 return db::Value();
                               });
  connection.registerProcedure("PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
                               [pending](db::Connection& c, std::span<const db::Value>) { return write(c, *pending); });
  connection.registerProcedure("PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA",
                               [pending](db::Connection&, std::span<const db::Value>) {
                                 pending->clear();
                                 return db::Value();
                               });
}

}  // namespace apuracao::erp
