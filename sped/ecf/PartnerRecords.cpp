/*
 * Writes block Y. The Y600 rows are read into memory first because Y001, which precedes them, must
 * say whether any exist; a layout without Y600 gets Y001 with "1" and only the closing record.
 */
#include "sped/ecf/PartnerRecords.h"

#include <vector>

#include "platform/db/Query.h"
#include "sped/ecf/EcfContext.h"
#include "sped/ecf/QueryRowWriter.h"
#include "sped/ecf/RecordQuery.h"

namespace apuracao::sped::ecf {

void writeBlockY(const EcfContext& context) {
  std::vector<std::vector<db::Value>> partners;
  if (context.layout.has("Y600")) {
    // Dates leave as DDMMYYYY text, and the country is written as its SISCOMEX code from the
    // joined table.
    const RecordField fields[]{
        {"'Y600'"}, {spedDateSql("s.DT_ALT_SOC")}, {spedDateSql("s.DT_FIM_SOC")}, {"p.CODIGO_SISCOMEX"},
        {"s.IND_QUALIF"}, {"s.CPF_CNPJ"}, {"s.NOM_EMP"}, {"s.QUALIF"}, {"s.PERC_CAP_TOT"}, {"s.PERC_CAP_VOT"},
        {"s.CPF_REP_LEG"}, {"s.QUALIF_REP_LEG"}, {"s.VL_REM_TRAB"}, {"s.VL_LUC_DIV"}, {"s.VL_JUR_CAP"},
        {"s.VL_DEM_REND"}, {"s.VL_IR_RET"},
    };
    // A partner whose country is not in the country table cannot be written.
    db::Query query(context.connection,
                    recordStatement(fields, context.layout,
                                    " FROM APURACAO_CONTABIL_SOCIOS s JOIN PAIS p ON p.ID_PAIS = s.ID_PAIS"
                                    " WHERE s.ID_APURACAO_CONTABIL = :apuracao ORDER BY s.ID_APURACAO_CONTABIL_SOCIOS"));
    query.setParam("apuracao", context.assessment.id);
    for (query.open(); !query.eof(); query.next()) partners.push_back(query.row());
  }
  context.writer.write("Y001", partners.empty() ? "1" : "0");
  // Count 0 writes each stored row up to its end-marker column, as one Y600 record.
  for (const auto& partner : partners) GravaLinhaSPED(partner, 0, "|", 1, context.writer);
  context.writer.writeClosing("Y990");
}

}  // namespace apuracao::sped::ecf
