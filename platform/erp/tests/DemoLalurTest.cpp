/*
 * Checks the LALUR and LACS book rows that the demo company generator writes for its closed year,
 * the L210 cost composition, and that a tiny company has no book rows. SetUpTestSuite builds one
 * demo database for the whole suite and keeps it in the static db_, so every DemoLalur test reads
 * the same data and none of them writes to it. kBooks holds the table names of each book, and the
 * helpers build SQL text from those names, so one loop body checks both books. joined builds the
 * base query over assessment 1 and the book's part A table. line narrows that query to one line
 * code, and decimal turns a NULL result into the default Decimal.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/erp/demo/DemoCompany.h"
#include "platform/erp/testing/ErpTestDatabase.h"

namespace apuracao::erp {
namespace {

using db::Decimal;

// Table names of one book. lines holds the rows per assessment and catalogue the line types they
// reference through the ID_<catalogue> column. table is the TABELA code that selects the part A
// lines. tax is the TIPO_TRIBUTO letter that the part B checks below expect on its accounts.
struct BookCase {
  const char* name;
  std::string lines;
  std::string catalogue;
  std::string table;
  std::string tax;
};

// The order matters: tests below take kBooks[0] as LALUR and kBooks[1] as LACS.
const BookCase kBooks[] = {
    {"LALUR", "APURACAO_LALUR", "TIPO_LANCAMENTO_LALUR", "M300A", "I"},
    {"LACS", "APURACAO_LACS", "TIPO_LANCAMENTO_LACS", "M350A", "C"},
};

class DemoLalur : public ::testing::Test {
 protected:
  // Runs once, before the suite's first test. Generation happens inside one transaction that is
  // committed before any test reads the data. The exact amounts asserted below come from these
  // options, so changing the seed, year or entry count changes every expected figure.
  static void SetUpTestSuite() {
    db_ = new db::Connection(testing::emptyErpDatabase());
    db::Transaction transaction(*db_);
    generateDemoCompany(*db_, {.scale = 1, .seed = 5, .year = 2024, .entries = 3000, .consolidation = false});
    transaction.commit();
  }
  // Runs after the suite's last test; it frees the shared connection and clears the pointer.
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }

  // Runs text and returns its single scalar; every helper and assertion in the suite goes through
  // here.
  static db::Value sql(const std::string& text) {
    db::Query query(*db_, text);
    return query.scalar();
  }
  // A NULL result, such as DSUM over no rows, becomes the default Decimal, which the tests also
  // use as zero.
  static Decimal decimal(const std::string& text) {
    const db::Value value = sql(text);
    return value.isNull() ? Decimal() : value.asDecimal();
  }

  // The value of the line of assessment 1 with this code.
  static Decimal line(const BookCase& book, const std::string& code) {
    // Appends a code filter to the WHERE clause built by joined; a code with no row gives NULL and
    // so the default Decimal, not an error.
    return decimal(joined(book) + " AND t.CODIGO_LANCAMENTO = '" + code + "'");
  }
  // Callers append further AND conditions to the result. For LALUR with the default what, the
  // result is SELECT a.VALOR FROM APURACAO_LALUR a JOIN TIPO_LANCAMENTO_LALUR t ON
  // t.ID_TIPO_LANCAMENTO_LALUR = a.ID_TIPO_LANCAMENTO_LALUR WHERE a.ID_APURACAO_CONTABIL = 1 AND
  // t.TABELA = 'M300A'.
  static std::string joined(const BookCase& book, const std::string& what = "a.VALOR") {
    return "SELECT " + what + " FROM " + book.lines + " a JOIN " + book.catalogue + " t ON t.ID_" + book.catalogue +
           " = a.ID_" + book.catalogue + " WHERE a.ID_APURACAO_CONTABIL = 1 AND t.TABELA = '" + book.table + "'";
  }

  // Set only between SetUpTestSuite and TearDownTestSuite; null outside them.
  static db::Connection* db_;
};

db::Connection* DemoLalur::db_ = nullptr;

TEST_F(DemoLalur, TheClosedYearHasOneRowPerLineInForceAndTheOpenYearNone) {
  for (const BookCase& book : kBooks) {
    SCOPED_TRACE(book.name);
    // Catalogue lines whose DATA_INICIO comes after the year's end don't apply to 2024, so they
    // are left out of the expected count.
    const std::int64_t inForce = sql("SELECT COUNT(*) FROM " + book.catalogue + " WHERE TABELA = '" + book.table +
                                     "' AND DATA_INICIO <= '2024-12-31'")
                                     .asInt();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM " + book.lines +
                  " WHERE ID_APURACAO_CONTABIL = 1 AND DATA_INICIAL = '2024-01-01' AND DATA_FINAL = '2024-12-31'")
                  .asInt(),
              inForce);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM " + book.lines + " WHERE ID_APURACAO_CONTABIL = 1").asInt(), inForce);
    // This counts across all assessments. Together with the equal row count, it shows that no line
    // type is stored twice.
    EXPECT_EQ(sql("SELECT COUNT(DISTINCT ID_" + book.catalogue + ") FROM " + book.lines).asInt(), inForce);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM " + book.lines + " WHERE ID_APURACAO_CONTABIL = 2").asInt(), 0);
    // The procedure keys them: the sequence went on past them.
    EXPECT_GT(sql("SELECT NEXTVAL('SQ_" + book.lines + "')").asInt(),
              sql("SELECT MAX(ID_" + book.lines + ") FROM " + book.lines).asInt());
  }
}

// Checks fixed amounts of the generated adjustments by line code, then recomputes the totalizer
// lines from their parts.
TEST_F(DemoLalur, PartALinesCarryTheYearsAdjustmentsAndAddUp) {
  for (const BookCase& book : kBooks) {
    SCOPED_TRACE(book.name);
    EXPECT_EQ(line(book, "6"), Decimal::fromText("84300.00"));
    EXPECT_EQ(line(book, "8.60"), Decimal::fromText("12750.00"));
    EXPECT_EQ(line(book, "95"), Decimal::fromText("46150.00"));
    EXPECT_EQ(line(book, "100.05"), Decimal::fromText("152400.00"));
    EXPECT_GT(line(book, "8"), Decimal());
    EXPECT_NE(line(book, "2"), Decimal());
    // The totals as the totals lines would compute them.
    EXPECT_EQ(line(book, "93"),
              decimal(joined(book, "DSUM(a.VALOR)") + " AND t.TIPO_LANCAMENTO = 'A' AND t.CODIGO_LANCAMENTO <> '93'"));
    EXPECT_EQ(line(book, "168"),
              decimal(joined(book, "DSUM(a.VALOR)") + " AND t.TIPO_LANCAMENTO = 'E' AND t.CODIGO_LANCAMENTO <> '168'"));
    // The chain is 169 = 2 + 93 − 168, then 171 copies 169, then 175 = 171 − 173. A change in any
    // adjustment therefore flows through all of these lines.
    EXPECT_EQ(line(book, "169"), line(book, "2") + line(book, "93") - line(book, "168"));
    EXPECT_EQ(line(book, "171"), line(book, "169"));
    EXPECT_EQ(line(book, "175"), line(book, "171") - line(book, "173"));
    // A history text is counted on 7 lines of LALUR and 5 of LACS.
    EXPECT_EQ(sql(joined(book, "COUNT(*)") + " AND a.HISTORICO IS NOT NULL").asInt(),
              std::string(book.name) == "LALUR" ? 7 : 5);
  }
  // These references rely on the order of kBooks.
  const BookCase& lalur = kBooks[0];
  const BookCase& lacs = kBooks[1];
  // The IRPJ starts from the profit after the CSLL and adds the CSLL back.
  EXPECT_GT(line(lalur, "9"), Decimal());
  EXPECT_EQ(line(lalur, "2"), line(lacs, "2") - line(lalur, "9"));
  // Last years' loss compensated up to 30% of the taxable profit, and no more than the loss.
  const Decimal compensation = line(lalur, "173");
  EXPECT_GT(compensation, Decimal());
  EXPECT_EQ(compensation,
            std::min((line(lalur, "171") * Decimal::fromText("0.3")).rounded(2), Decimal::fromText("1480000.00")));
  // LACS gets no compensation of losses in the demo year.
  EXPECT_EQ(line(lacs, "173"), Decimal());
}

TEST_F(DemoLalur, LinesLinkTheirAccountsEntriesAndPartBAccounts) {
  // PROV-TRAB is matched without a tax filter. The 3 rows are therefore PF-2021 for tax 'I' plus a
  // PROV-TRAB account for each book's tax, and the next line shows that the table holds no others.
  EXPECT_EQ(sql("SELECT COUNT(*) FROM APURACAO_LALUR_CONTAS_PARTEB p JOIN APURACAO_LALUR_TABELA_RFB r"
                " ON r.ID_APURACAO_LALUR_TABELA_RFB = p.ID_APURACAO_LALUR_TABELA_RFB WHERE p.ID_APURACAO_CONTABIL = 1"
                " AND ((p.CODIGO_CONTA = 'PF-2021' AND r.CODIGO_TABELA_RFB = '1000' AND p.TIPO_TRIBUTO = 'I'"
                "       AND p.SALDO_INICIAL = 1480000 AND p.TIPO = 'D')"
                "   OR (p.CODIGO_CONTA = 'PROV-TRAB' AND r.CODIGO_TABELA_RFB = '1005' AND p.SALDO_INICIAL = 210000"
                "       AND p.TIPO = 'D'))")
                .asInt(),
            3);
  EXPECT_EQ(sql("SELECT COUNT(*) FROM APURACAO_LALUR_CONTAS_PARTEB").asInt(), 3);

  // "code side value tax" of every part B entry of each book.
  for (const BookCase& book : kBooks) {
    SCOPED_TRACE(book.name);
    // The part B entry tables name their account column differently per book, so the join column
    // is chosen by the tax letter.
    const std::string account = book.tax == "I" ? "ID_APURACAO_LALUR_C_PARTEB" : "ID_APURACAO_LACS_CONTAS_PARTEB";
    // Ordering by entry id makes the concatenated string below follow insertion order.
    db::Query entries(*db_, "SELECT t.CODIGO_LANCAMENTO, e.TIPO, e.VALOR, p.CODIGO_CONTA, p.TIPO_TRIBUTO FROM " +
                                book.lines + "_LANC_PARTEB e JOIN " + book.lines + " a ON a.ID_" + book.lines +
                                " = e.ID_" + book.lines + " JOIN " + book.catalogue + " t ON t.ID_" + book.catalogue +
                                " = a.ID_" + book.catalogue +
                                " JOIN APURACAO_LALUR_CONTAS_PARTEB p ON p.ID_LALUR_CONTAS_PARTEB = e." + account +
                                " ORDER BY e.ID_" + book.lines + "_LANC_PARTEB");
    std::string found;
    for (entries.open(); !entries.eof(); entries.next())
      found += entries.field(0).asText() + " " + entries.field(1).asText() + " " +
               entries.field(2).asDecimal().format(2) + " " + entries.field(3).asText() + " " +
               entries.field(4).asText() + "; ";
    std::string expected = "6 D 84300.00 PROV-TRAB " + book.tax + "; 95 C 46150.00 PROV-TRAB " + book.tax + "; ";
    if (book.tax == "I") expected += "173 C " + line(book, "173").format(2) + " PF-2021 I; ";
    EXPECT_EQ(found, expected);

    // Linked accounts: the line's value is the account's, and the linked entries' items on it sum to it.
    const std::string linked = "SELECT t.CODIGO_LANCAMENTO, c.DESCRICAO, l.VALOR, l.TIPO FROM " + book.lines +
                               "_CONTAS l JOIN " + book.lines + " a ON a.ID_" + book.lines + " = l.ID_" + book.lines +
                               " JOIN " + book.catalogue + " t ON t.ID_" + book.catalogue + " = a.ID_" +
                               book.catalogue +
                               " JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = l.CODIGO_CONTA_CONTABIL"
                               " ORDER BY t.CODIGO_LANCAMENTO";
    db::Query links(*db_, linked);
    std::string accounts;
    for (links.open(); !links.eof(); links.next()) {
      accounts += links.field(0).asText() + " " + links.field(1).asText() + " " + links.field(3).asText() + "; ";
      // The stored value of each linked account must equal its line's value, looked up by code
      // through line().
      EXPECT_EQ(links.field(2).asDecimal(), line(book, links.field(0).asText()));
    }
    EXPECT_EQ(accounts, book.tax == "I" ? "8 Propaganda e Publicidade D; 9 Provisão para CSLL D; "
                                        : "8 Propaganda e Publicidade D; ");
    // Takes the items posted on each linked account by its linked entries, with credits counted
    // negative. Their total must equal the sum of all the book's linked account values.
    EXPECT_EQ(decimal("SELECT DSUM(CASE WHEN i.TIPO = 'C' THEN -i.VALOR ELSE i.VALOR END) FROM " + book.lines +
                      "_LANCAMENTOS m JOIN " + book.lines + "_CONTAS l ON l.ID_" + book.lines + "_CONTAS = m.ID_" +
                      book.lines +
                      "_CONTAS JOIN ITEM_LANCAMENTO_CONTABIL i"
                      " ON i.ID_LANCAMENTO_CONTABIL = m.NUMERO_LANCAMENTO"
                      " AND i.CODIGO_CONTA_CONTABIL = l.CODIGO_CONTA_CONTABIL"),
              decimal("SELECT DSUM(VALOR) FROM " + book.lines + "_CONTAS"));
    // Three accounting entries are linked through the advertising account in each book.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM " + book.lines + "_LANCAMENTOS m JOIN " + book.lines + "_CONTAS l ON l.ID_" +
                  book.lines + "_CONTAS = m.ID_" + book.lines +
                  "_CONTAS JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = l.CODIGO_CONTA_CONTABIL"
                  " WHERE c.DESCRICAO = 'Propaganda e Publicidade'")
                  .asInt(),
              3);
  }
}

// L210: the cost lines add up to line 31 as the page computes it, and line 31
// is the year's cost of goods sold in the books.
TEST_F(DemoLalur, TheCostCompositionIsTheBooksCostOfGoodsSold) {
  // Sums the L210 values of assessment 1 for the full 2024 year that match condition; with no
  // matching rows it returns zero through decimal.
  const auto cost = [](const std::string& condition) {
    return decimal("SELECT DSUM(a.VALOR) FROM APURACAO_L210 a JOIN TIPO_LANCAMENTO_L210 t"
                   " ON t.ID_TIPO_LANCAMENTO_L210 = a.ID_TIPO_LANCAMENTO_L210"
                   " WHERE a.ID_APURACAO_CONTABIL = 1 AND a.DATA_INICIAL = '2024-01-01' AND a.DATA_FINAL = '2024-12-31'"
                   " AND " + condition);
  };
  // Net debit of the cost of goods sold account over 2024, from entries whose ORIGEM is not 9.
  const Decimal sold = decimal(
      "SELECT DSUM(CASE WHEN i.TIPO = 'C' THEN -i.VALOR ELSE i.VALOR END) FROM ITEM_LANCAMENTO_CONTABIL i"
      " JOIN LANCAMENTO_CONTABIL l ON l.ID_LANCAMENTO_CONTABIL = i.ID_LANCAMENTO_CONTABIL"
      " JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = i.CODIGO_CONTA_CONTABIL"
      " WHERE c.DESCRICAO = 'Custo dos Produtos Vendidos' AND l.ORIGEM <> 9 AND l.DATA BETWEEN '2024-01-01' AND '2024-12-31'");
  EXPECT_GT(sold, Decimal());
  for (const char* code : {"31", "69", "99"}) EXPECT_EQ(cost("t.CODIGO_LANCAMENTO = '" + std::string(code) + "'"), sold);
  EXPECT_EQ(cost("SAFE_TO_NUMBER(t.CODIGO_LANCAMENTO) BETWEEN 2 AND 29") - cost("t.CODIGO_LANCAMENTO = '30'"), sold);
  EXPECT_EQ(sql("SELECT ECF_MES_BAL_RED FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = 1").asText(), "B");
}

// Tests on the tiny company count a book's rows from none.
TEST(DemoLalurTiny, TheTinyCompanyHasNoBookRows) {
  // This test uses its own connection to a separate database, not the suite's demo one.
  db::Connection db = testing::erpDatabaseWithTinyCompany();
  for (const char* table : {"APURACAO_LALUR", "APURACAO_LACS", "APURACAO_LALUR_CONTAS_PARTEB", "APURACAO_L210"}) {
    db::Query rows(db, std::string("SELECT COUNT(*) FROM ") + table);
    EXPECT_EQ(rows.scalar().asInt(), 0) << table;
  }
}

}  // namespace
}  // namespace apuracao::erp
