#include "sped/ecd/HistoryRecords.h"

#include "platform/db/Query.h"

namespace apuracao::sped::ecd {

std::string composedHistorySql(bool cleanEntryComplement) {
  const std::string complement =
      cleanEntryComplement ? "REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(IFNULL(l.COMPLEMENTO, ''), '<', ''), '>', ''),"
                             " CHAR(13), ' '), CHAR(10), ' '), CHAR(9), ' ')"
                           : "IFNULL(l.COMPLEMENTO, '')";
  return "TRIM(TRIM(IFNULL(h.DESCRICAO, '')) || ' ' || TRIM(IFNULL(l.DOCUMENTO, '')) || ' ' || TRIM(" + complement +
         ") || ' - ' || TRIM(IFNULL(i.COMPLEMENTO, '')))";
}

void writeI075(const EcdContext& context) {
  if (!context.bookType.writesHistories()) return;
  const std::string description =
      std::string("CASE WHEN IFNULL(h.ENVIA_NUM_LANC_ECD, 0) = 0 THEN h.DESCRICAO ELSE ") + composedHistorySql(true) +
      " END";
  const std::string cleaned = "TRIM(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(SUBSTR(" + description +
                              ", 1, 100), CHAR(13), ' '), CHAR(10), ' '), '<', ''), '>', ''), CHAR(9), ''))";
  const std::string items =
      "SELECT CASE WHEN IFNULL(h.ENVIA_NUM_LANC_ECD, 0) = 0 THEN h.CODIGO_HISTORICO ELSE i.ID_ITEM_LANCAMENTO END"
      " AS COD_HIST, " + cleaned + " AS DESCR_HIST"
      "  FROM LANCAMENTO_CONTABIL l"
      "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
      "  JOIN HISTORICO h ON h.ID_HISTORICO = l.ID_HISTORICO";
  db::Query query(context.connection,
                  items +
                      " WHERE l.CODIGO_EMPRESA = :empresa AND l.DATA BETWEEN :inicio AND :fim"
                      "   AND IFNULL(i.ID_FILIAL, 0) IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)"
                      " UNION " +
                      items +
                      "  JOIN LANCAMENTO_EXTEMPORANEO x ON x.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                      " WHERE x.ID_APURACAO_CONTABIL = :apuracao"
                      "   AND IFNULL(i.ID_FILIAL, 0) IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)"
                      " ORDER BY 1, 2");
  query.setParam("empresa", context.company);
  query.setParam("inicio", context.initialDate);
  query.setParam("fim", context.finalDate);
  query.setParam("lista", lists::kBranches);
  query.setParam("apuracao", context.assessmentId);
  std::int64_t written = 0;
  for (query.open(); !query.eof(); query.next()) {
    context.writer.write("I075", query.field(0), query.field(1));
    context.progressEvery("I075", ++written);
  }
  context.progress("I075");
}

}  // namespace apuracao::sped::ecd
