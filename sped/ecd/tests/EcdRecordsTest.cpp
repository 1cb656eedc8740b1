// Records of blocks 0 and I that depend on the book type, the branches, late
// entries and the company's registrations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sped/ecd/MonthlyBalanceRecords.h"
#include "sped/ecd/tests/EcdFixture.h"
#include "sped/ecd/tests/SpedLineChecks.h"

namespace apuracao::sped::ecd::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// SHA-1 of "JOSÉ DA SILVA" in UTF-16LE: the accountant's name trimmed and in upper case.
constexpr const char* kAccountantHash = "d93ff0d5745780f19c5abf740309a193f24ab1d5";

// Keeps, in file order, the lines whose record code is exactly code. Matching on "|code|" with
// both pipes means "I01" would not pick up "|I015|" lines. Returns an empty vector when no line
// matches.
std::vector<std::string> linesOf(const std::vector<std::string>& lines, const std::string& code) {
  std::vector<std::string> selected;
  for (const auto& line : lines)
    if (line.starts_with("|" + code + "|")) selected.push_back(line);
  return selected;
}

// Right-pads an account code with spaces to 28 characters; for example, "1.1.01" (6 characters)
// gets 22 blanks. The subtraction is unsigned, so code must be at most 28 characters long.
std::string padded(const std::string& code) { return code + std::string(28 - code.size(), ' '); }

// The accountant of I012 comes from a fiscal-year configuration lying within the period.
constexpr const char* kConfigurationOfThePeriod =
    "INSERT INTO CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, DATA_INICIO, DATA_FINAL,"
    " CONTADOR_NOME) VALUES (2, 1, '2024-01-01', '2024-02-29', ' José da Silva ');";

// On the summarised book ('R'), each ticked nature box gets an I012, numbered 1 and 2 in box
// order, with the accountant's hash. Its I015 lines follow it. Account 3 is marked 'C' so that the
// customers' auxiliary book lists only that account.
TEST_F(EcdTest, SummarisedBookHashesTheAccountantAndListsAuxiliaryAccounts) {
  sql(kConfigurationOfThePeriod);
  sql("UPDATE EMPRESA SET FORMA_ESCRITURACAO_SPED = 'R' WHERE CODIGO_EMPRESA = 1;"
      "UPDATE CONTA_CONTABIL SET ORIGEM_ANALITICA = 'C' WHERE CODIGO_CONTA_CONTABIL = 3;");
  EcdParameters p = parameters();
  p.bookNatures[0] = true;  // Diário Geral
  p.bookNatures[3] = true;  // Diário Auxiliar de Clientes
  const auto lines = generate(p);
  const std::vector<std::string> expected = {
      "|I012|1|DIARIO GERAL|0|" + std::string(kAccountantHash) + "|",
      "|I015|" + padded("1.1.01") + "|",
      "|I015|" + padded("1.1.02") + "|",
      "|I015|" + padded("2.1.01") + "|",
      "|I015|" + padded("3.1.01") + "|",
      "|I015|" + padded("4.1.01") + "|",
      "|I012|2|DIARIO AUXILIAR DE CLIENTES|0|" + std::string(kAccountantHash) + "|",
      "|I015|1.1.01                      |",  // only the customers' accounts
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.begin() + 15), expected);
  EXPECT_THAT(linesOf(lines, "I030").at(0), ::testing::HasSubstr("|LIVRO DIÁRIO COM ESCRITURAÇÃO RESUMIDA|"));
  EXPECT_THAT(linesOf(lines, "I200"), Not(IsEmpty()));
  expectConsistentSpedFile(lines);
}

// The auxiliary journal ('A') accepts box 11 (index 10) on its own. Its I012 ends with an empty
// hash field, yet the five I015 account lines are still written.
TEST_F(EcdTest, AuxiliaryJournalWritesNoHash) {
  sql("UPDATE EMPRESA SET FORMA_ESCRITURACAO_SPED = 'A' WHERE CODIGO_EMPRESA = 1");
  EcdParameters p = parameters();
  p.bookNatures[10] = true;
  const auto lines = generate(p);
  EXPECT_THAT(linesOf(lines, "I012"), ElementsAre("|I012|1|DIARIO COM ESCRITURACAO RESUMIDA|0||"));
  EXPECT_EQ(linesOf(lines, "I015").size(), 5U);
}

// With daily balances ('B') no entry records (I200, I075) and no I015 are written. Each day with
// movement gets an I300 dated ddmmyyyy, followed by one I310 per account moved that day. Amounts
// use a decimal comma without trailing zeros, as in 150,5.
TEST_F(EcdTest, DailyBalancesBookWritesTheDaysInOrderInsteadOfEntries) {
  sql(kConfigurationOfThePeriod);
  sql("UPDATE EMPRESA SET FORMA_ESCRITURACAO_SPED = 'B' WHERE CODIGO_EMPRESA = 1");
  EcdParameters p = parameters();
  p.bookNatures[0] = true;
  const auto lines = generate(p);
  EXPECT_THAT(linesOf(lines, "I012"), ElementsAre("|I012|1|DIARIO GERAL|0|" + std::string(kAccountantHash) + "|"));
  EXPECT_THAT(linesOf(lines, "I015"), IsEmpty());
  EXPECT_THAT(linesOf(lines, "I075"), IsEmpty());
  EXPECT_THAT(linesOf(lines, "I200"), IsEmpty());
  // Only the first day is searched for; the next twelve lines must hold all four days back to
  // back, in date order.
  const auto first = std::find(lines.begin(), lines.end(), "|I300|10012024|");
  ASSERT_NE(first, lines.end());
  const std::vector<std::string> expected = {
      "|I300|10012024|", "|I310|1.1.01||150,5|0|", "|I310|4.1.01||0|150,5|",
      "|I300|05022024|", "|I310|1.1.01||0|200|",   "|I310|1.1.02||200|0|",
      "|I300|20022024|", "|I310|1.1.02||0|300,25|", "|I310|2.1.01||300,25|0|",
      "|I300|29022024|", "|I310|3.1.01||0|150,5|",  "|I310|4.1.01||150,5|0|",
  };
  EXPECT_EQ(std::vector<std::string>(first, first + 12), expected);
  expectConsistentSpedFile(lines);
}

// The auxiliary ledger ('Z') uses box 12 (index 11). It writes its field descriptions in I510 and
// one I550 per posting, each carrying the account's running balance, and it writes no I200.
TEST_F(EcdTest, AuxiliaryLedgerRunsEachAccountsBalance) {
  sql("UPDATE EMPRESA SET FORMA_ESCRITURACAO_SPED = 'Z' WHERE CODIGO_EMPRESA = 1");
  EcdParameters p = parameters();
  p.bookNatures[11] = true;
  const auto lines = generate(p);
  EXPECT_THAT(linesOf(lines, "I500"), ElementsAre("|I500|6|"));
  const auto i510 = linesOf(lines, "I510");
  ASSERT_EQ(i510.size(), 10U);
  EXPECT_EQ(i510.front(), "|I510|CONTA|Conta|C|20|0|16|");
  EXPECT_EQ(i510[5], "|I510|HISTORICO|Histórico|C|100|0|50|");
  EXPECT_EQ(i510.back(), "|I510|TIPO|Tipo|C|1|0|2|");
  EXPECT_THAT(linesOf(lines, "I200"), IsEmpty());
  // The balance of 1.1.02 turns from debit to credit on its second line.
  const auto first = std::find(lines.begin(), lines.end(),
                               "|I550|1.1.02|05/02/2024||1.1.01|TR-1|Transferência TR-1 Entre <contas> - banco|200||"
                               "200|D|");
  ASSERT_NE(first, lines.end());
  // Worked balance: 200 D from the previous line, less the 300,25 credit, gives 100,25 C.
  EXPECT_EQ(*(first + 1), "|I550|1.1.02|20/02/2024||2.1.01|NF2|Venda NF2  -||300,25|100,25|C|");
  // The I555 after the account's lines repeats its debit total 200, its credit total 300,25 and
  // its final balance 100,25 C.
  EXPECT_EQ(*(first + 2), "|I555|||||||200|300,25|100,25|C|");
  expectConsistentSpedFile(lines);
}

// Entry 6 is dated 2023-06-30, before the period, and is listed as a late entry of assessment 1.
TEST_F(EcdTest, LateEntryIsWrittenAtThePeriodsEndWithItsReason) {
  sql("INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ID_HISTORICO, DOCUMENTO)"
      " VALUES (6, 1, '2023-06-30', 1, 'NF0');"
      "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
      " ID_FILIAL, TIPO, VALOR) VALUES (11, 6, 3, 0, 'D', 50), (12, 6, 7, 0, 'C', 50);"
      "INSERT INTO LANCAMENTO_EXTEMPORANEO (ID_APURACAO_CONTABIL, ID_LANCAMENTO_CONTABIL, MOTIVO)"
      " VALUES (1, 6, 'Nota recebida com atraso');");
  const auto lines = generate(parameters());
  // The late I200 takes the period's final date 29022024 and type X, and carries its own date,
  // 30062023, in the last field.
  const auto late = std::find(lines.begin(), lines.end(), "|I200|6|29022024|50|X|30062023|");
  ASSERT_NE(late, lines.end());
  EXPECT_EQ(*(late + 1), "|I250|1.1.01||50|D||10|Nota recebida com atraso||");
  EXPECT_EQ(*(late + 2), "|I250|2.1.01||50|C||10|Nota recebida com atraso||");
  EXPECT_EQ(*(late + 3), "|I200|2|10012024|150,5|N||");  // by the entries' own dates
  expectConsistentSpedFile(lines);
}

// Entry 7 debits account 3 in branch 0 and credits account 10 in branch 5. With branch line "2",
// only entry 3 is left in I200; the balances must still agree with that filtered set.
TEST_F(EcdTest, EntryWithoutDebitsInTheChosenBranchesIsLeftOut) {
  sql("INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, DOCUMENTO)"
      " VALUES (7, 1, '2024-01-15', 'X7');"
      "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
      " ID_FILIAL, TIPO, VALOR) VALUES (13, 7, 3, 0, 'D', 80), (14, 7, 10, 5, 'C', 80);");
  EcdParameters p = parameters();
  p.branchLines = {"2"};
  const auto lines = generate(p);
  EXPECT_THAT(linesOf(lines, "I200"), ElementsAre("|I200|3|05022024|200|N||"));
  expectConsistentSpedFile(lines);
  expectI155Identity(lines);
}

// After setting INSCRICAO_ESTADUAL to ISENTO, two 0007 lines are expected, the first with
// 987654321 and the second with ISENTO.
TEST_F(EcdTest, CompanyRegistrations) {
  sql("UPDATE EMPRESA SET INSCRICAO_ESTADUAL = 'ISENTO' WHERE CODIGO_EMPRESA = 1");
  auto lines = generate(parameters());
  EXPECT_THAT(linesOf(lines, "0007"), ElementsAre("|0007|SP|987654321|", "|0007|SP|ISENTO|"));

  // Without its postal code row the company has no 0000 line; the run goes on.
  sql("UPDATE EMPRESA SET CEP = '99999-999' WHERE CODIGO_EMPRESA = 1");
  // The CEP is changed to a value with no matching postal-code row, so this run writes no 0000.
  // Block 0's closing still counts 4 lines.
  lines = generate(parameters());
  EXPECT_THAT(linesOf(lines, "0000"), IsEmpty());
  EXPECT_THAT(lines, Contains("|0990|4|"));
  // The layout and block-structure checks are skipped because they require a 0000 line.
  expectConsistentSpedFile(lines, {"layout", "block-order", "block-opening"});  // no 0000 on purpose
}

// balanceMonths splits a period into calendar months: the first month starts on the period's start
// day and the last ends on its end day. From 15/03 to 31/12/2014 this gives 10 pairs, and February
// 2014 ends on the 28th.
TEST(EcdBalanceMonths, MonthsOfThePeriod) {
  const auto fromMarch = balanceMonths(db::Date(2014, 3, 15), db::Date(2014, 12, 31));
  ASSERT_EQ(fromMarch.size(), 10U);
  EXPECT_EQ(fromMarch.front(), std::make_pair(db::Date(2014, 3, 15), db::Date(2014, 3, 31)));
  EXPECT_EQ(fromMarch[1], std::make_pair(db::Date(2014, 4, 1), db::Date(2014, 4, 30)));
  EXPECT_EQ(fromMarch.back(), std::make_pair(db::Date(2014, 12, 1), db::Date(2014, 12, 31)));

  const auto toMidJune = balanceMonths(db::Date(2014, 1, 1), db::Date(2014, 6, 15));
  ASSERT_EQ(toMidJune.size(), 6U);
  EXPECT_EQ(toMidJune.back(), std::make_pair(db::Date(2014, 6, 1), db::Date(2014, 6, 15)));
  EXPECT_EQ(toMidJune[1], std::make_pair(db::Date(2014, 2, 1), db::Date(2014, 2, 28)));
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
