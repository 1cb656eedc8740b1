#include "assessment/AccountMovement.h"

#include "platform/db/Query.h"

namespace apuracao::assessment {

AccountMovement ValorMovimentadoPorContaContabilPeriodo(db::Connection& connection, std::int64_t codEmpresa,
                                                        std::int64_t conta, const db::Date& dataInicial,
                                                        const db::Date& dataFinal) {
  db::Query query(connection,
                  "SELECT DSUM(CASE WHEN i.TIPO = 'C' THEN -i.VALOR ELSE i.VALOR END)"
                  "  FROM LANCAMENTO_CONTABIL l"
                  "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                  "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = i.CODIGO_CONTA_CONTABIL"
                  " WHERE l.DATA BETWEEN :inicio AND :fim AND l.ORIGEM <> 9"
                  "   AND c.CODIGO_CONTA_CONTABIL = :conta AND c.CODIGO_EMPRESA = :empresa AND c.ATIVA = 1"
                  "   AND (COALESCE(i.ID_FILIAL, 0) = 0 OR i.ID_FILIAL IN ("
                  "        SELECT f.ID_FILIAL FROM FILIAL f WHERE f.PADRAO = 1 AND f.ATIVO = 1"
                  "           AND ((f.CODIGO_EMPRESA = :empresa AND f.COLIGADA = 0)"
                  "             OR (f.CODIGO_EMPRESA_FILIAL = :empresa AND f.COLIGADA = 1))))");
  query.setParam("inicio", dataInicial);
  query.setParam("fim", dataFinal);
  query.setParam("conta", conta);
  query.setParam("empresa", codEmpresa);
  const db::Value sum = query.scalar();
  if (sum.isNull()) return {};
  const db::Decimal net = sum.asDecimal();
  return {net.abs(), std::string(1, net.isNegative() ? 'C' : 'D')};
}

}  // namespace apuracao::assessment
