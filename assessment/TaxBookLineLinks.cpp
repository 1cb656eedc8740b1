/*
 * Keeps the links of one part A line in step with the accounting data and stores the values
 * derived from them, on whichever book's tables the TaxBook names. InsereLancamentosConta links
 * accounting entries to an account row, RecalculaConta nets that row's linked items into its VALOR
 * and TIPO, and AtualizaValorLinha folds the account rows and part B entries into the line's
 * VALOR. The line value reads the account rows' stored VALOR and TIPO, so it only reflects new
 * links after RecalculaConta has run for those rows.
 */
#include "assessment/TaxBookLineLinks.h"

#include <string>

#include "assessment/CompanyBranchSet.h"
#include "platform/db/SqlText.h"
#include "platform/db/Query.h"

namespace apuracao::assessment {
namespace {

// A NULL from DSUM (no rows summed) becomes a default Decimal instead of going through asDecimal.
db::Decimal decimalOf(const db::Value& value) { return value.isNull() ? db::Decimal() : value.asDecimal(); }

}  // namespace

// Fields come back as 0 nature, 1 account sum, 2 account count, 3 part B sum, 4 part B count.
// Worked case for a nature "E" line: a group 4 account D 100 gives +100, a group 3 account C 30
// gives -30 * -1 = +30, a part B entry C 20 gives -20, so the sum is 110 and the stored value is
// -110.
db::Decimal AtualizaValorLinha(db::Connection& connection, const TaxBook& book, std::int64_t idLinha) {
  // Sums read exactly (DSUM) and combined here as decimals: the stored value is exact to the cent.
  db::Query sums(connection,
                 db::sqlText({"SELECT t.TIPO_LANCAMENTO,"
                       " (SELECT DSUM(CASE WHEN a.TIPO = 'C' THEN -a.VALOR ELSE a.VALOR END"
                       "              * CASE WHEN cc.GRUPO_CONTAS = 4 THEN 1 ELSE -1 END)"
                       "    FROM ", book.accountsTable, " a"
                       "    JOIN CONTA_CONTABIL cc ON cc.CODIGO_CONTA_CONTABIL = a.CODIGO_CONTA_CONTABIL"
                       "   WHERE a.", book.periodKey, " = :linha),"
                       " (SELECT COUNT(*) FROM ", book.accountsTable, " a WHERE a.", book.periodKey, " = :linha),"
                       " (SELECT DSUM(CASE WHEN b.TIPO = 'C' THEN -b.VALOR ELSE b.VALOR END)"
                       "    FROM ", book.partBEntriesTable, " b WHERE b.", book.periodKey, " = :linha),"
                       " (SELECT COUNT(*) FROM ", book.partBEntriesTable, " b WHERE b.", book.periodKey, " = :linha)"
                       "  FROM ", book.periodTable, " p"
                       "  JOIN ", book.catalogueTable, " t ON t.", book.catalogueKey, " = p.", book.catalogueKey,
                       " WHERE p.", book.periodKey, " = :linha"}));
  sums.setParam("linha", idLinha);
  sums.open();
  // The counts, not the sums, decide the early return, so a line whose links net to zero is still
  // rewritten with 0.
  if (sums.eof() || (sums.field(2).asInt() == 0 && sums.field(4).asInt() == 0)) return {};
  const std::string tipo = sums.field(0).isNull() ? std::string() : sums.field(0).asText();
  // A NULL nature reads as empty text and so takes the -1 sign.
  const db::Decimal sign = tipo == "A" || tipo == "L" ? 1 : -1;
  const db::Decimal valor = sign * (decimalOf(sums.field(1)) + decimalOf(sums.field(3)));
  sums.close();

  db::Query update(connection, db::sqlText({"UPDATE ", book.periodTable, " SET VALOR = :valor WHERE ", book.periodKey,
                                     " = :linha"}));
  update.setParam("valor", valor);
  update.setParam("linha", idLinha);
  update.execute();
  return valor;
}

std::int64_t InsereLancamentosConta(db::Connection& connection, const TaxBook& book, std::int64_t codEmpresa,
                                    std::int64_t conta, const db::Date& dataInicial, const db::Date& dataFinal,
                                    std::int64_t idConta) {
  // Driven by the account's items (index on account and entry); the entries already linked are
  // those stored before the statement runs. An entry is linked once, however many of its items
  // fall on the account: a link per item would count the entry's items again for each link.
  db::Query insert(connection,
                   db::sqlText({"INSERT INTO ", book.entriesTable, " (", book.entriesKey, ", ", book.accountsKey,
                         ", NUMERO_LANCAMENTO)"
                         " SELECT NEXTVAL('KORVA_FIS.", book.entriesSequence, "'), :idConta, e.ID FROM ("
                         " SELECT DISTINCT l.ID_LANCAMENTO_CONTABIL AS ID"
                         "   FROM ITEM_LANCAMENTO_CONTABIL i"
                         "   JOIN LANCAMENTO_CONTABIL l ON l.ID_LANCAMENTO_CONTABIL = i.ID_LANCAMENTO_CONTABIL"
                         "   JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = i.CODIGO_CONTA_CONTABIL"
                         "  WHERE i.CODIGO_CONTA_CONTABIL = :conta AND l.DATA BETWEEN :inicio AND :fim"
                         "    AND l.ORIGEM <> 9 AND c.CODIGO_EMPRESA = :empresa AND c.ATIVA = 1 AND ",
                         kItemNaEmpresa,
                         "    AND NOT EXISTS (SELECT 1 FROM ", book.entriesTable, " x WHERE x.", book.accountsKey,
                         " = :idConta AND x.NUMERO_LANCAMENTO = l.ID_LANCAMENTO_CONTABIL)) e ORDER BY e.ID"}));
  insert.setParam("idConta", idConta);
  insert.setParam("conta", conta);
  insert.setParam("inicio", dataInicial);
  insert.setParam("fim", dataFinal);
  insert.setParam("empresa", codEmpresa);
  // Returns whatever execute reports for the insert.
  return insert.execute();
}

// Only items on `conta` count, even when a linked entry also has items on other accounts. Worked
// case: linked items D 500 and C 700 give net -200, stored as VALOR 200 and TIPO "C". A net of
// zero, or no items at all, stores 0 with "D".
AccountMovement RecalculaConta(db::Connection& connection, const TaxBook& book, std::int64_t conta,
                               std::int64_t codEmpresa, std::int64_t idConta) {
  db::Query sum(connection,
                db::sqlText({"SELECT DSUM(CASE WHEN i.TIPO = 'C' THEN -i.VALOR ELSE i.VALOR END)"
                      "  FROM LANCAMENTO_CONTABIL l"
                      "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                      "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = i.CODIGO_CONTA_CONTABIL"
                      " WHERE l.ID_LANCAMENTO_CONTABIL IN (SELECT x.NUMERO_LANCAMENTO FROM ", book.entriesTable,
                      " x WHERE x.", book.accountsKey, " = :idConta) AND i.CODIGO_CONTA_CONTABIL = :conta"
                      "   AND l.ORIGEM <> 9 AND c.CODIGO_EMPRESA = :empresa AND c.ATIVA = 1 AND ",
                      kItemNaEmpresa}));
  sum.setParam("idConta", idConta);
  sum.setParam("conta", conta);
  sum.setParam("empresa", codEmpresa);
  const db::Decimal net = decimalOf(sum.scalar());
  const AccountMovement movement{net.abs(), std::string(1, net.isNegative() ? 'C' : 'D')};

  db::Query update(connection, db::sqlText({"UPDATE ", book.accountsTable, " SET VALOR = :valor, TIPO = :tipo WHERE ",
                                     book.accountsKey, " = :idConta"}));
  update.setParam("valor", movement.valor);
  update.setParam("tipo", movement.sigla);
  update.setParam("idConta", idConta);
  update.execute();
  return movement;
}

}  // namespace apuracao::assessment
