#include "data/SessionQueries.h"

#include "data/SqlIdentifier.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace apuracao::data {

std::string UsuarioAtual(db::Connection& connection) {
  db::Query query(connection, "select USER() \"USER\" from dual");
  query.open();
  return query.field("USER").asText();
}

std::int64_t EmpresaAtual(db::Connection& connection) {
  db::Query query(connection, "select GET_EMPRESA() EMPRESA from dual");
  query.open();
  return query.field("EMPRESA").asInt();
}

db::DateTime DataHoraServidor(db::Connection& connection) {
  db::Query query(connection, "SELECT SYSDATE() \"Data\" FROM DUAL");
  query.open();
  return query.field("Data").asDateTime();
}

std::int64_t ProximoSequencial(db::Connection& connection, std::string_view sequence) {
  const auto first = sequence.find_first_not_of(' ');
  const std::string name(first == std::string_view::npos
                             ? std::string_view()
                             : sequence.substr(first, sequence.find_last_not_of(' ') - first + 1));
  const db::DbError missing("Sequence " + name + " não existe!");
  if (!plainIdentifier(name)) throw missing;
  try {
    // No FROM DUAL: a statement that reads no table opens no read snapshot, so
    // the sequence's UPDATE takes the write lock as a statement of its own and
    // waits for another session's write like any other, instead of failing on
    // a snapshot that session made stale.
    db::Query query(connection, "SELECT NEXTVAL(:sequencia) SEQUENCIAL");
    query.setParam("sequencia", name);
    query.open();
    return query.field("SEQUENCIAL").asInt();
  } catch (const std::exception&) {
    throw missing;
  }
}

}  // namespace apuracao::data
