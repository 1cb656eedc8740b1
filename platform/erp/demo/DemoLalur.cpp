/*
 * Fills the IRPJ book (LALUR) and the CSLL book (LACS) of an annual assessment from the entries
 * already in the journal, then the L210 cost composition. writeDemoLalur reads the assessment and
 * has the database procedures create the period lines, which must exist before any BookWriter
 * call, since every write first looks up its line's period row. It also creates the part B
 * accounts, and reads the CSLL and advertising movements and the profit before taxes, leaving out
 * closing entries (ORIGEM 9). It then writes the same additions and exclusions to both books
 * through BookWriter, which sets line values, adds part B entries and links accounts with their
 * entries.
 */
#include "platform/erp/demo/DemoLalur.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Date.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"

namespace apuracao::erp {
namespace {

using db::Decimal;

// Builds the fixed demo figures from decimal text, so amounts stay exact in cents.
Decimal amount(const char* text) { return Decimal::fromText(text); }

constexpr const char* kTaxLoss = "1480000.00";  // last years' tax loss still to compensate

// One book: its period table, catalogue and general activity table.
struct Book {
  const char* lines;      // APURACAO_LALUR
  const char* catalogue;  // TIPO_LANCAMENTO_LALUR
  const char* table;      // M300A
};
// The catalogue rows of a line are told apart by TABELA, so the table code here picks the M300A
// rows for IRPJ and the M350A rows for CSLL.
constexpr Book kLalur{"APURACAO_LALUR", "TIPO_LANCAMENTO_LALUR", "M300A"};
constexpr Book kLacs{"APURACAO_LACS", "TIPO_LANCAMENTO_LACS", "M350A"};

// The period dates both pick the book's period rows and bound the journal entries that are read.
struct Assessment {
  std::int64_t id = 0;
  db::Value start;
  db::Value end;
};

// Holds references only, so the connection, the book and the assessment must outlive the writer.
// Each method finds its target row by line code through row().
class BookWriter {
 public:
  BookWriter(db::Connection& connection, const Book& book, const Assessment& assessment)
      : c_(connection), book_(book), assessment_(assessment) {}

  // The period row of the line with this code.
  std::int64_t row(const std::string& code) {
    const std::string lines(book_.lines);
    const std::string catalogue(book_.catalogue);
    db::Query query(c_, "SELECT a.ID_" + lines + " FROM " + lines + " a JOIN " + catalogue + " t ON t.ID_" + catalogue +
                            " = a.ID_" + catalogue +
                            " WHERE a.ID_APURACAO_CONTABIL = :apuracao AND a.DATA_INICIAL = :inicio"
                            " AND a.DATA_FINAL = :fim AND t.CODIGO_LANCAMENTO = :codigo AND t.TABELA = :tabela");
    query.setParam("apuracao", assessment_.id);
    query.setParam("inicio", assessment_.start);
    query.setParam("fim", assessment_.end);
    query.setParam("codigo", code);
    query.setParam("tabela", book_.table);
    return query.scalar().asInt();
  }

  // Overwrites both the value and the history of the line; a null history stores SQL null,
  // clearing any earlier text.
  void set(const std::string& code, const Decimal& value, const char* history = nullptr) {
    const std::string lines(book_.lines);
    db::Query update(c_,
                     "UPDATE " + lines + " SET VALOR = :valor, HISTORICO = :historico WHERE ID_" + lines + " = :id");
    update.setParam("valor", value.withScale(2));
    update.setParam("historico", history == nullptr ? db::Value() : db::Value(history));
    update.setParam("id", row(code));
    update.execute();
  }

  // A part B entry of the line on the account.
  void partB(const std::string& code, std::int64_t account, const Decimal& value, const char* side) {
    const std::string lines(book_.lines);
    const std::string accountColumn =
        lines == "APURACAO_LALUR" ? "ID_APURACAO_LALUR_C_PARTEB" : "ID_APURACAO_LACS_CONTAS_PARTEB";
    db::Query insert(c_, "INSERT INTO " + lines + "_LANC_PARTEB (ID_" + lines + "_LANC_PARTEB, ID_" + lines + ", " +
                             accountColumn + ", VALOR, TIPO) VALUES (NEXTVAL('SQ_" + lines +
                             "_LANC_PARTEB'), :linha, :conta, :valor, :tipo)");
    insert.setParam("linha", row(code));
    insert.setParam("conta", account);
    insert.setParam("valor", value.withScale(2));
    insert.setParam("tipo", side);
    insert.execute();
  }

  // Links the accounting account and the entries to the line.
  void link(const std::string& code, std::int64_t account, const Decimal& value, const char* side,
            const std::vector<std::int64_t>& entries) {
    const std::string lines(book_.lines);
    db::Query key(c_, "SELECT NEXTVAL('SQ_" + lines + "_CONTAS')");
    const std::int64_t id = key.scalar().asInt();
    db::Query insert(c_, "INSERT INTO " + lines + "_CONTAS (ID_" + lines + "_CONTAS, ID_" + lines +
                             ", CODIGO_CONTA_CONTABIL, VALOR, TIPO) VALUES (:id, :linha, :conta, :valor, :tipo)");
    insert.setParam("id", id);
    insert.setParam("linha", row(code));
    insert.setParam("conta", account);
    insert.setParam("valor", value.withScale(2));
    insert.setParam("tipo", side);
    insert.execute();
    db::Query entry(c_, "INSERT INTO " + lines + "_LANCAMENTOS (ID_" + lines + "_LANCAMENTOS, ID_" + lines +
                            "_CONTAS, NUMERO_LANCAMENTO) VALUES (NEXTVAL('SQ_" + lines +
                            "_LANCAMENTOS'), :conta, :lancamento)");
    // Reuses one prepared insert, rebinding it for each entry number, so one row is written per
    // entry.
    for (std::int64_t number : entries) {
      entry.setParam("conta", id);
      entry.setParam("lancamento", number);
      entry.execute();
    }
  }

 private:
  db::Connection& c_;
  const Book& book_;
  const Assessment& assessment_;
};

// The year's entries (closing entries aside) that move the account, and their net debit on it.
struct Movement {
  std::vector<std::int64_t> entries;
  Decimal debit;
};

// Groups items by entry in ascending id order. Closing entries are left out because they zero the
// result accounts and would cancel the year's movement; a null ORIGEM counts as 0. `limit` caps
// both the listed entries and the sum: with 5 entries and a limit of 3, only the first three are
// summed. size_t(-1) means no cap.
Movement movementOf(db::Connection& c, const Assessment& assessment, std::int64_t account, std::size_t limit) {
  db::Query query(c,
                  "SELECT l.ID_LANCAMENTO_CONTABIL, DSUM(CASE WHEN i.TIPO = 'C' THEN -i.VALOR ELSE i.VALOR END)"
                  " FROM LANCAMENTO_CONTABIL l JOIN ITEM_LANCAMENTO_CONTABIL i"
                  "   ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                  " WHERE i.CODIGO_CONTA_CONTABIL = :conta AND l.DATA BETWEEN :inicio AND :fim"
                  "   AND COALESCE(l.ORIGEM, 0) <> 9"
                  " GROUP BY l.ID_LANCAMENTO_CONTABIL ORDER BY l.ID_LANCAMENTO_CONTABIL");
  query.setParam("conta", account);
  query.setParam("inicio", assessment.start);
  query.setParam("fim", assessment.end);
  Movement movement;
  for (query.open(); !query.eof() && movement.entries.size() < limit; query.next()) {
    movement.entries.push_back(query.field(0).asInt());
    movement.debit += query.field(1).asDecimal();
  }
  return movement;
}

// The year's result before the income taxes: revenue less costs and expenses, neither tax expense counted.
Decimal profitBefore(db::Connection& c, const Assessment& assessment, std::int64_t company,
                     const std::vector<std::int64_t>& taxAccounts) {
  db::Query query(c,
                  "SELECT DSUM(CASE WHEN i.TIPO = 'C' THEN i.VALOR ELSE -i.VALOR END)"
                  " FROM LANCAMENTO_CONTABIL l JOIN ITEM_LANCAMENTO_CONTABIL i"
                  "   ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                  " JOIN CONTA_CONTABIL cc ON cc.CODIGO_CONTA_CONTABIL = i.CODIGO_CONTA_CONTABIL"
                  " WHERE cc.CODIGO_EMPRESA = :empresa AND cc.GRUPO_CONTAS = 4"
                  "   AND cc.CODIGO_CONTA_CONTABIL NOT IN (:irpj, :csll)"
                  "   AND l.DATA BETWEEN :inicio AND :fim AND COALESCE(l.ORIGEM, 0) <> 9");
  query.setParam("empresa", company);
  query.setParam("irpj", taxAccounts.at(0));
  query.setParam("csll", taxAccounts.at(1));
  query.setParam("inicio", assessment.start);
  query.setParam("fim", assessment.end);
  // With no matching items the sum is null and the result is a default Decimal.
  const db::Value sum = query.scalar();
  return sum.isNull() ? Decimal() : sum.asDecimal();
}

// Inserts through a SELECT on the RFB table, so the row takes that table's id for `standardCode`.
// `tax` is TIPO_TRIBUTO: "I" for the accounts used in LALUR and "C" for those used in LACS.
// Returns the reserved key.
std::int64_t partBAccount(db::Connection& c, const Assessment& assessment, const std::string& code,
                          const std::string& description, const char* standardCode, const std::string& created,
                          const char* opening, const char* side, const char* tax) {
  db::Query key(c, "SELECT NEXTVAL('SQ_APURACAO_LALUR_CONTAS')");
  const std::int64_t id = key.scalar().asInt();
  db::Query insert(c,
                   "INSERT INTO APURACAO_LALUR_CONTAS_PARTEB (ID_LALUR_CONTAS_PARTEB, ID_APURACAO_CONTABIL,"
                   " CODIGO_CONTA, DESCRICAO, DATA_CRIACAO, ID_APURACAO_LALUR_TABELA_RFB, DATA_LIMITE, SALDO_INICIAL,"
                   " TIPO, CNPJ, TIPO_TRIBUTO) SELECT :id, :apuracao, :codigo, :descricao, :criacao,"
                   " ID_APURACAO_LALUR_TABELA_RFB, NULL, :saldo, :tipo, NULL, :tributo"
                   " FROM APURACAO_LALUR_TABELA_RFB WHERE CODIGO_TABELA_RFB = :padrao");
  insert.setParam("id", id);
  insert.setParam("apuracao", assessment.id);
  insert.setParam("codigo", code);
  insert.setParam("descricao", description);
  insert.setParam("criacao", db::Date::parseIso(created).value());
  insert.setParam("saldo", amount(opening));
  insert.setParam("tipo", side);
  insert.setParam("tributo", tax);
  insert.setParam("padrao", standardCode);
  insert.execute();
  return id;
}

// Returns the first account of the role with exactly this description, or the role's first account
// when none has it.
const DemoAccount& accountNamed(const DemoChart& chart, AccountRole role, const std::string& description) {
  for (const DemoAccount* account : chart.withRole(role))
    if (account->description == description) return *account;
  return chart.first(role);
}

// The lines both books share: additions, exclusions and their part B entries.
struct CommonLines {
  Decimal provisions = amount("84300.00");   // labour contingencies provided for in the year
  Decimal fines = amount("12750.00");        // fines for tax infractions
  Decimal reversal = amount("46150.00");     // provisions reversed or used in the year
  Decimal equityGain = amount("152400.00");  // equity-method gain of the investee
};

void writeCommon(BookWriter& book, const CommonLines& lines, std::int64_t provisionsAccount,
                 const Movement& advertising, std::int64_t advertisingAccount) {
  book.set("6", lines.provisions, "Provisão para contingências trabalhistas constituída no ano");
  book.partB("6", provisionsAccount, lines.provisions, "D");
  book.set("8.60", lines.fines, "Autos de infração de ICMS e multas por atraso de obrigações acessórias");
  if (!advertising.entries.empty()) {
    book.set("8", advertising.debit, "Brindes distribuídos a clientes, lançados em propaganda");
    book.link("8", advertisingAccount, advertising.debit.abs(), advertising.debit.isNegative() ? "C" : "D",
              advertising.entries);
  }
  book.set("95", lines.reversal, "Reversão de provisões para contingências trabalhistas encerradas");
  book.partB("95", provisionsAccount, lines.reversal, "C");
  book.set("100.05", lines.equityGain, "Resultado positivo de equivalência patrimonial da controlada");
}

// 93, 168, 169, 171 and 175 as the totals would compute them, with `compensation` on line 173.
void writeTotals(BookWriter& book, const Decimal& profit, const Decimal& additions, const Decimal& exclusions,
                 const Decimal& compensation) {
  const Decimal before = profit + additions - exclusions;
  book.set("93", additions);
  book.set("168", exclusions);
  book.set("169", before);
  book.set("171", before);
  book.set("175", before - compensation);
}

// The year's cost of the goods the company makes and sells (L210), split over
// the usual cost lines so that line 31 is the cost of goods sold of the books;
// the computed lines (31, 69, 99) as the page computes them. The company keeps
// monthly suspension balances (ECF_MES_BAL_RED "B"): the ECF of an annual
// assessment carries L210 in the December balance, A12.
void writeCostComposition(db::Connection& c, const DemoChart& chart, const Assessment& assessment) {
  c.call("PKG_APURACAO_CONTABIL.INSERE_PERIODOS_L210", {assessment.id, 0, assessment.start});
  // Takes the full net debit of cost of goods sold, with no entry limit.
  const Decimal sold =
      movementOf(c, assessment, chart.first(AccountRole::CostOfGoodsSold).id, static_cast<std::size_t>(-1)).debit;
  // Each share is rounded to cents.
  const auto share = [&sold](const char* fraction) { return (sold * amount(fraction)).rounded(2); };
  const Decimal openingStock = share("0.08");
  const Decimal closingStock = share("0.11");
  const Decimal personnel = share("0.16");
  const Decimal socialSecurity = share("0.045");
  const Decimal fgts = share("0.013");
  const Decimal maintenance = share("0.02");
  const Decimal depreciation = share("0.03");
  // Purchases are whatever makes the lines add up to `sold`. With sold 1,000,000.00, the stocks
  // are 80,000.00 and 110,000.00 and the other costs 268,000.00, so purchases are 762,000.00. Then
  // 80,000 + 762,000 + 268,000 - 110,000 gives 1,000,000.
  const Decimal purchases =
      sold + closingStock - openingStock - personnel - socialSecurity - fgts - maintenance - depreciation;
  const std::pair<const char*, Decimal> lines[] = {
      {"2", openingStock}, {"3", purchases},     {"14", personnel}, {"15", socialSecurity}, {"16", fgts},
      {"19", maintenance}, {"23", depreciation}, {"30", closingStock}, {"31", sold},        {"69", sold},
      {"99", sold},
  };
  db::Query update(c,
                   "UPDATE APURACAO_L210 SET VALOR = :valor WHERE ID_APURACAO_CONTABIL = :apuracao"
                   " AND DATA_INICIAL = :inicio AND DATA_FINAL = :fim AND ID_TIPO_LANCAMENTO_L210 ="
                   " (SELECT ID_TIPO_LANCAMENTO_L210 FROM TIPO_LANCAMENTO_L210 WHERE CODIGO_LANCAMENTO = :codigo)");
  // One prepared update is reused, rebinding every parameter for each code.
  for (const auto& [code, value] : lines) {
    update.setParam("valor", value.withScale(2));
    update.setParam("apuracao", assessment.id);
    update.setParam("inicio", assessment.start);
    update.setParam("fim", assessment.end);
    update.setParam("codigo", code);
    update.execute();
  }
  db::Query balances(c, "UPDATE APURACAO_CONTABIL SET ECF_MES_BAL_RED = 'B' WHERE ID_APURACAO_CONTABIL = :apuracao");
  balances.setParam("apuracao", assessment.id);
  balances.execute();
}

}  // namespace

// Does nothing unless the assessment exists, is annual ("A") and has taxation form 1 or 2.
void writeDemoLalur(db::Connection& c, const DemoChart& chart, std::int64_t assessmentId) {
  db::Query own(c,
                "SELECT DATA_INICIAL, DATA_FINAL, ECF_FORMA_TRIBUTACAO, ECF_FORMA_APURACAO, CODIGO_EMPRESA"
                " FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :apuracao");
  own.setParam("apuracao", assessmentId);
  own.open();
  if (own.eof()) return;
  const Assessment assessment{assessmentId, own.field(0).asDate(), own.field(1).asDate()};
  const std::int64_t taxation = own.field(2).asInt();
  const bool annual = own.field(3).asText() == "A";
  const std::int64_t company = own.field(4).asInt();
  // Closes the read before the procedure calls and the writes that follow.
  own.close();
  if ((taxation != 1 && taxation != 2) || !annual) return;

  // The period lines of both books must exist before any BookWriter lookup.
  c.call("PKG_APURACAO_CONTABIL.InserePeriodosLalur", {assessmentId, 0, assessment.start});
  c.call("PKG_APURACAO_CONTABIL.InserePeriodosLacs", {assessmentId, 0, assessment.start});

  // Last years' tax loss, and the non-deductible provisions added in earlier years and not yet excluded.
  const int year = assessment.start.asDate().year();
  // The tax loss dates from three years before the assessment's year and the provisions from two;
  // the provisions get one part B account per tax.
  const std::string lossYear = std::to_string(year - 3);
  const std::int64_t taxLoss =
      partBAccount(c, assessment, "PF-" + lossYear, "PREJUÍZO FISCAL OPERACIONAL DE " + lossYear, "1000",
                   lossYear + "-12-31", kTaxLoss, "D", "I");
  const std::string provisionsYear = std::to_string(year - 2) + "-12-31";
  const std::int64_t provisionsIrpj =
      partBAccount(c, assessment, "PROV-TRAB", "PROVISÃO PARA CONTINGÊNCIAS TRABALHISTAS", "1005", provisionsYear,
                   "210000.00", "D", "I");
  const std::int64_t provisionsCsll =
      partBAccount(c, assessment, "PROV-TRAB", "PROVISÃO PARA CONTINGÊNCIAS TRABALHISTAS", "1005", provisionsYear,
                   "210000.00", "D", "C");

  const DemoAccount& csll = chart.first(AccountRole::CsllExpense);
  const DemoAccount& advertising = accountNamed(chart, AccountRole::SellingExpense, "Propaganda e Publicidade");
  const Movement csllExpense = movementOf(c, assessment, csll.id, static_cast<std::size_t>(-1));
  const Movement gifts = movementOf(c, assessment, advertising.id, 3);  // a few entries of gifts to customers
  const Decimal profitBeforeTaxes =
      profitBefore(c, assessment, company, {chart.first(AccountRole::IrpjExpense).id, csll.id});
  const CommonLines lines;
  const Decimal commonAdditions = lines.provisions + lines.fines + gifts.debit;
  const Decimal exclusions = lines.reversal + lines.equityGain;

  // IRPJ: the profit after the CSLL, which comes back as an addition.
  BookWriter lalur(c, kLalur, assessment);
  const Decimal profitBeforeIrpj = profitBeforeTaxes - csllExpense.debit;
  lalur.set("2", profitBeforeIrpj);
  writeCommon(lalur, lines, provisionsIrpj, gifts, advertising.id);
  Decimal additions = commonAdditions;
  if (!csllExpense.entries.empty()) {
    lalur.set("9", csllExpense.debit, "CSLL do período registrada no resultado");
    lalur.link("9", csll.id, csllExpense.debit.abs(), csllExpense.debit.isNegative() ? "C" : "D", csllExpense.entries);
    additions += csllExpense.debit;
  }
  const Decimal beforeCompensation = profitBeforeIrpj + additions - exclusions;
  Decimal compensation;
  // Compensation applies only to a positive base and is 30% of it, rounded, capped by the tax
  // loss. A base of 2,000,000.00 gives 600,000.00, while a base of 6,000,000.00 gives
  // 1,800,000.00, capped to 1,480,000.00.
  if (beforeCompensation > Decimal()) {
    compensation = std::min((beforeCompensation * amount("0.30")).rounded(2), amount(kTaxLoss));
    lalur.set("173", compensation, "Compensação de prejuízo fiscal limitada a 30% do lucro real");
    lalur.partB("173", taxLoss, compensation, "C");
  }
  writeTotals(lalur, profitBeforeIrpj, additions, exclusions, compensation);

  // CSLL: the profit before both taxes.
  BookWriter lacs(c, kLacs, assessment);
  lacs.set("2", profitBeforeTaxes);
  writeCommon(lacs, lines, provisionsCsll, gifts, advertising.id);
  writeTotals(lacs, profitBeforeTaxes, commonAdditions, exclusions, Decimal());

  writeCostComposition(c, chart, assessment);
}

}  // namespace apuracao::erp
