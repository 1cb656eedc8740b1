#include "sped/ecd/CostCentreRecords.h"

#include "platform/db/Query.h"
#include "sped/SpedFormat.h"

namespace apuracao::sped::ecd {

void writeI100(const EcdContext& context) {
  // In code order, as SQLite reads the table; PostgreSQL's DISTINCT keeps no order.
  db::Query query(context.connection,
                  "SELECT DISTINCT CODIGO_OBJETO_CUSTO, DESCRICAO FROM OBJETO_CUSTO ORDER BY CODIGO_OBJETO_CUSTO");
  const std::string changed = spedDate(context.initialDate);
  for (query.open(); !query.eof(); query.next())
    context.writer.write("I100", changed, query.field(0), query.field(1));
  context.progress("I100");
}

}  // namespace apuracao::sped::ecd
