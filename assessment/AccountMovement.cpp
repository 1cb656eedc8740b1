/*
 * Sums one account's signed item values over a period in a single scalar query, then splits the
 * net into an absolute value and a debit/credit letter. The query appends the shared branch
 * condition, which reuses the :empresa parameter bound below, so one binding serves both the
 * account's company and the branch set.
 */
#include "assessment/AccountMovement.h"

#include <string>

#include "assessment/CompanyBranchSet.h"
#include "platform/db/Query.h"

namespace apuracao::assessment {

AccountMovement ValorMovimentadoPorContaContabilPeriodo(db::Connection& connection, std::int64_t codEmpresa,
                                                        std::int64_t conta, const db::Date& dataInicial,
                                                        const db::Date& dataFinal) {
  // Driven by the items of the account (index on account and entry), each entry found by its key.
  db::Query query(connection,
                  std::string("SELECT DSUM(CASE WHEN i.TIPO = 'C' THEN -i.VALOR ELSE i.VALOR END)"
                              "  FROM ITEM_LANCAMENTO_CONTABIL i"
                              "  JOIN LANCAMENTO_CONTABIL l ON l.ID_LANCAMENTO_CONTABIL = i.ID_LANCAMENTO_CONTABIL"
                              "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = i.CODIGO_CONTA_CONTABIL"
                              " WHERE i.CODIGO_CONTA_CONTABIL = :conta AND l.DATA BETWEEN :inicio AND :fim"
                              "   AND l.ORIGEM <> 9 AND c.CODIGO_EMPRESA = :empresa AND c.ATIVA = 1 AND ")
                      .append(kItemNaEmpresa));
  query.setParam("inicio", dataInicial);
  query.setParam("fim", dataFinal);
  query.setParam("conta", conta);
  query.setParam("empresa", codEmpresa);
  const db::Value sum = query.scalar();
  // A null sum means no item matched, so the default-constructed movement is returned, whose sigla
  // is "D".
  if (sum.isNull()) return {};
  const db::Decimal net = sum.asDecimal();
  // For example, debits of 100 and credits of 150 net to -50, which gives 50 with "C". A net of
  // zero is not negative and gives "D".
  return {net.abs(), std::string(1, net.isNegative() ? 'C' : 'D')};
}

}  // namespace apuracao::assessment
