#include "platform/erp/server/PostgresqlSession.h"

#include "platform/db/Connection.h"
#include "platform/erp/EmbeddedFiles.h"

namespace apuracao::erp {

void startPostgresqlSession(db::Connection& connection) {
  connection.execute(postgresqlConnectionScript());
  connection.execute(
      "INSERT INTO SESSAO_SERVIDOR (NOME, VALOR) VALUES ('USUARIO', UPPER(SESSION_USER)),"
      " ('RELOGIO_DESLOCAMENTO', '0') ON CONFLICT (NOME) DO NOTHING");
}

}  // namespace apuracao::erp
