/*
 * Writes the auxiliary ledger block only when the book type asks for it. The order is I500, the
 * ten I510 field definitions, then one I550 per entry item of the period and one I555 per account.
 * Items come from a single query sorted by classification and account id. The loop therefore spots
 * an account change by id and flushes the previous account's totals through writeI555 before
 * starting the next. The closing-balance query is prepared once and reused, with only the account
 * set per call. fillClosingBranches must fill value list 1 before that query runs.
 */
#include "sped/ecd/AuxiliaryLedgerRecords.h"

#include <array>
#include <string>

#include "data/ValueList.h"
#include "platform/db/Query.h"
#include "sped/SpedFormat.h"
#include "sped/ecd/HistoryRecords.h"

namespace apuracao::sped::ecd {
namespace {

struct FieldDefinition {
  const char* name;
  const char* description;
  const char* type;
  int size;
  int decimals;
  int width;
};

// The array order is the order of the I510 lines, and each entry's members are written in
// declaration order.
constexpr std::array<FieldDefinition, 10> kLedgerFields = {{
    {"CONTA", "Conta", "C", 20, 0, 16},
    {"DATA", "Data", "C", 8, 0, 9},
    {"OBJETO_CUSTO", "O. custo", "N", 6, 0, 8},
    {"CONTRA_PARTIDA", "C.Partida", "C", 20, 0, 14},
    {"DOCUMENTO", "Documento", "C", 20, 0, 10},
    {"HISTORICO", "Histórico", "C", 100, 0, 50},
    {"DEBITO", "Débito", "N", 14, 2, 13},
    {"CREDITO", "Crédito", "N", 14, 2, 13},
    {"SALDO", "Saldo", "N", 14, 2, 13},
    {"TIPO", "Tipo", "C", 1, 0, 2},
}};

// The branch set of the closing balance: value list 1 holds branch arguments
// (ID_FILIAL + 1, 1 for the head office) of the branches of value list 3.
void fillClosingBranches(const EcdContext& context) {
  data::LimpaListaValores(context.connection, lists::kAuxiliaryBranch);
  db::Query query(context.connection,
                  "INSERT INTO CLAUSULA_IN (CHAVE, NUMERO)"
                  " SELECT DISTINCT CAST(:chave AS INTEGER), NUMERO + 1"  // typed: PostgreSQL takes it for text
                  "   FROM CLAUSULA_IN WHERE CHAVE = :lista AND NUMERO IS NOT NULL");
  query.setParam("chave", lists::kAuxiliaryBranch);
  query.setParam("lista", lists::kBranches);
  query.execute();
}

struct LedgerAccount {
  std::string classification;
  std::int64_t conta = 0;
  db::Decimal debits;
  db::Decimal credits;
  db::Decimal running;
};

void writeI555(const EcdContext& context, db::Query& closingBalance, const LedgerAccount& account) {
  closingBalance.setParam("conta", account.conta);
  // A null result is taken as a zero balance.
  const db::Value value = closingBalance.scalar();
  const db::Decimal balance = value.isNull() ? db::Decimal() : value.asDecimal();
  context.writer.begin("I555");
  // The first six I555 fields are left empty.
  for (int i = 0; i < 6; ++i) context.writer.emptyField();
  // The sign goes to the D/C indicator: a balance of -150.00 writes 150.00 and C, and a zero
  // balance is not negative, so it gets D.
  context.writer.field(account.debits).field(account.credits).field(balance.abs())
      .field(balance.isNegative() ? "C" : "D").end();
}

}  // namespace

void writeI500(const EcdContext& context) {
  if (!context.bookType.writesAuxiliaryLedger()) return;
  context.writer.write("I500", 6);
  for (const FieldDefinition& f : kLedgerFields)
    context.writer.write("I510", f.name, f.description, f.type, f.size, f.decimals, f.width);

  fillClosingBranches(context);
  db::Query closingBalance(context.connection,
                           "SELECT SALDO_ANTERIOR(:conta, :conta, :dia, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL,"
                           " :empresa, 0, 0, 0, 0, 0, 0)");
  // SALDO_ANTERIOR is asked for the day after finalDate, and its result is written as the closing
  // balance.
  closingBalance.setParam("dia", context.finalDate.addDays(1));
  closingBalance.setParam("empresa", context.company);

  db::Query items(context.connection,
                  std::string("SELECT c.CODIGO_CONTA_CONTABIL, c.CLASSIFICACAO, c.CONTA, l.DATA, i.CODIGO_OBJETO_CUSTO,"
                              "       SUBSTR(CONTRA_PARTIDA(l.ID_LANCAMENTO_CONTABIL, i.ID_ITEM_LANCAMENTO), 1, 50),"
                              "       l.DOCUMENTO, SUBSTR(") +
                      composedHistorySql(false) +
                      ", 1, 100), i.TIPO, COALESCE(i.VALOR, 0)"
                      "  FROM LANCAMENTO_CONTABIL l"
                      "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                      "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = i.CODIGO_CONTA_CONTABIL"
                      "  LEFT JOIN HISTORICO h ON h.ID_HISTORICO = l.ID_HISTORICO"
                      " WHERE l.CODIGO_EMPRESA = :empresa AND l.DATA BETWEEN :inicio AND :fim"
                      "   AND COALESCE(i.ID_FILIAL, 0) IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)"
                      " ORDER BY c.CLASSIFICACAO, c.CODIGO_CONTA_CONTABIL, l.DATA, l.SEQUENCIAL_DIA,"
                      "          l.ID_LANCAMENTO_CONTABIL, i.ID_ITEM_LANCAMENTO");
  items.setParam("empresa", context.company);
  items.setParam("inicio", context.initialDate);
  items.setParam("fim", context.finalDate);
  // Items filter on value list 3, treating a null branch as 0, while the closing balance works
  // from list 1 built from it.
  items.setParam("lista", lists::kBranches);

  LedgerAccount account;
  std::int64_t accountId = 0;
  // pending stays false until the first row, so a period with no items writes no I555.
  bool pending = false;
  std::int64_t written = 0;
  for (items.open(); !items.eof(); items.next()) {
    const std::int64_t id = items.field(0).asInt();
    // Because the ORDER BY puts classification and id first, all items of one account are
    // adjacent, and a change of id means the previous account is complete.
    if (!pending || id != accountId) {
      if (pending) writeI555(context, closingBalance, account);
      account = LedgerAccount{items.field(1).asText(), items.field(2).asInt(), {}, {}, {}};
      accountId = id;
      pending = true;
    }
    // Any type other than "D" counts as a credit.
    const bool debit = items.field(8).asText() == "D";
    const db::Decimal value = items.field(9).asDecimal();
    (debit ? account.debits : account.credits) += value;
    // Debits add and credits subtract. Example: a debit of 100 then a credit of 250 leaves -150,
    // written as 150 with C.
    account.running += debit ? value : -value;
    // Each item fills only one of the debit and credit columns; the other is written empty.
    context.writer.begin("I550")
        .field(account.classification)
        .field(items.field(3).asDate().br())
        .field(items.field(4))
        .field(items.field(5))
        .field(items.field(6))
        .field(items.field(7))
        .field(debit ? sped::generalNumber(value) : std::string())
        .field(debit ? std::string() : sped::generalNumber(value))
        .field(account.running.abs())
        .field(account.running.isNegative() ? "C" : "D")
        .end();
    context.progressEvery("I550", ++written);
  }
  // Flushes the last account, which no later id change would trigger.
  if (pending) writeI555(context, closingBalance, account);
  context.progress("I555");
}

}  // namespace apuracao::sped::ecd
