// Block K of a consolidated bookkeeping: written only when 0000 says "S",
// K001 without consolidated companies, the consolidated companies and charts
// (K100, K200, K210), and the balances of an elimination (K300, K310, K315).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sped/ecd/tests/EcdFixture.h"
#include "sped/ecd/tests/SpedLineChecks.h"

namespace apuracao::sped::ecd::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture that turns assessment 1 into a consolidated bookkeeping, with or without a consolidated
// company, before each test generates the file.
class EcdConsolidationTest : public EcdTest {
 protected:
  void consolidate() {
    sql("UPDATE APURACAO_CONTABIL SET ESCRITURACAO_CONSOLIDADA = 1 WHERE ID_APURACAO_CONTABIL = 1");
  }
  // Company 3 joins with its cash account mapped onto 1.1.01 (a credit of
  // 700.50 against 950.50 of the company: 250.00 together), and a debit of 100
  // on 1.1.01 against 4.1.01 is eliminated.
  void consolidateWithAnElimination() {
    consolidate();
    // Company 3 gets a tax id and the country with BACEN code 1058. It joins for January and
    // February with 60 participation and 100 percent, and its account 20 is linked to account 3.
    // The elimination puts 100 D on account 3 against account 10.
    sql("UPDATE EMPRESA SET CGC = '98.765.432/0001-10',"
        " ID_PAIS = (SELECT ID_PAIS FROM PAIS WHERE CODIGO_BACEN = 1058) WHERE CODIGO_EMPRESA = 3;"
        "INSERT INTO ECD_EMPRESA_CONSOLIDADA (ID_ECD_EMPRESA_CONSOLIDADA, ID_APURACAO_CONTABIL, CODIGO_EMPRESA,"
        " DATA_INICIAL, DATA_FINAL, PARTICIPACAO, PERCENTUAL_CONSOLIDACAO)"
        " VALUES (1, 1, 3, '2024-01-01', '2024-02-29', 60, 100);"
        "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO,"
        " GRUPO_CONTAS) VALUES (20, 3, 20, '1.1.01', 'Caixa', 1), (21, 3, 21, '2.1.01', 'Fornecedores', 2);"
        "INSERT INTO ECD_CONTA_CONSOLIDADA (ID_ECD_CONTA_CONSOLIDADA, ID_APURACAO_CONTABIL, CODIGO_CONTA_CONTABIL,"
        " CODIGO_EMPRESA, CONTA_CONSOLIDADA) VALUES (1, 1, 3, 3, 20);"
        "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM)"
        " VALUES (20, 3, '2024-01-15', 1);"
        "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
        " ID_FILIAL, TIPO, VALOR) VALUES (20, 20, 21, 0, 'D', 700.50), (21, 20, 20, 0, 'C', 700.50);"
        "INSERT INTO ECD_VALOR_ELIMINADO (ID_ECD_VALOR_ELIMINADO, ID_APURACAO_CONTABIL, CODIGO_CONTA_CONTABIL,"
        " EMPRESA_PARTICIPANTE, CONTRA_PARTIDA, VALOR, TIPO) VALUES (1, 1, 3, 3, 10, 100, 'D');");
  }
};

TEST_F(EcdConsolidationTest, OrdinaryBookkeepingHasNoBlockK) {
  const std::vector<std::string> lines = generate(parameters());
  // Without the consolidation flag, no line of block K appears at all.
  for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("|K")) << line;
}

TEST_F(EcdConsolidationTest, NoConsolidatedCompaniesStillWritesThePeriodAndTheBalances) {
  consolidate();
  const std::vector<std::string> lines = generate(parameters());
  // Field 19 of the 0000 line is the consolidation flag. K001 carries 1 here, while a consolidated
  // company makes it 0.
  EXPECT_EQ(fieldsOf(lines.front()).at(19), "S");  // 0000 IND_ESC_CONS
  EXPECT_THAT(recordsOf(lines, "K001"), ElementsAre("|K001|1|"));
  EXPECT_THAT(recordsOf(lines, "K030"), ElementsAre("|K030|01012024|29022024|"));
  EXPECT_THAT(recordsOf(lines, "K100"), IsEmpty());
  // Each analytic K200 account gathers itself.
  EXPECT_THAT(lines, Contains("|K200|01|A|3|1.1.01|1.1|Caixa|"));
  EXPECT_THAT(lines, Contains("|K200|01|S|1|1||Ativo|"));
  EXPECT_THAT(recordsOf(lines, "K210"), Contains("|K210|0001|1.1.01|"));
  EXPECT_EQ(recordsOf(lines, "K210").size(), 5U);  // the five analytic accounts
  // Each K300 gives the aggregated balance, the eliminated value and the consolidated balance, and
  // with nothing eliminated the first and last match.
  EXPECT_THAT(recordsOf(lines, "K300"), ElementsAre("|K300|1.1.01|950,50|D|0,00|D|950,50|D|",
                                                    "|K300|1.1.02|100,25|C|0,00|D|100,25|C|",
                                                    "|K300|2.1.01|699,75|C|0,00|D|699,75|C|",
                                                    "|K300|3.1.01|150,50|C|0,00|D|150,50|C|"));
  expectConsistentSpedFile(lines);
}

TEST_F(EcdConsolidationTest, EliminationReducesTheAggregatedBalanceAndK315InvertsItsIndicator) {
  consolidateWithAnElimination();
  const std::vector<std::string> lines = generate(parameters());
  EXPECT_THAT(recordsOf(lines, "K001"), ElementsAre("|K001|0|"));
  EXPECT_THAT(recordsOf(lines, "K100"),
              ElementsAre("|K100|01058|0003|98765432|Coligada sem filiais|60,0000|N|100,0000|01012024|29022024|"));
  const auto k200 = std::find(lines.begin(), lines.end(), "|K200|01|A|3|1.1.01|1.1|Caixa|");
  ASSERT_NE(k200, lines.end());
  // Company 3's mapped account is listed under the 1.1.01 aggregate before company 1's own.
  EXPECT_EQ(*(k200 + 1), "|K210|0003|1.1.01|");  // the mapped account of company 3
  EXPECT_EQ(*(k200 + 2), "|K210|0001|1.1.01|");
  // For 1.1.01, the 950.50 D of company 1 less the 700.50 credited on company 3's cash gives
  // 250.00 D, and taking off the 100.00 D elimination leaves 150.00 D.
  EXPECT_THAT(recordsOf(lines, "K300"),
              ElementsAre("|K300|1.1.01|250,00|D|100,00|D|150,00|D|", "|K300|1.1.02|100,25|C|0,00|D|100,25|C|",
                          "|K300|2.1.01|699,75|C|0,00|D|699,75|C|", "|K300|3.1.01|150,50|C|0,00|D|150,50|C|",
                          // nothing left, but the counter-account of the elimination
                          "|K300|4.1.01|0,00|D|0,00|D|0,00|D|"));
  const auto k300 = std::find(lines.begin(), lines.end(), "|K300|1.1.01|250,00|D|100,00|D|150,00|D|");
  // K310 repeats the eliminated value under the account, and K315 names the participant 0003 and
  // the counter-account 4.1.01, with the indicator turned to C.
  EXPECT_EQ(*(k300 + 1), "|K310|0001|100,00|D|");
  EXPECT_EQ(*(k300 + 2), "|K315|0003|4.1.01|100,00|C|");
  expectConsistentSpedFile(lines);
  // The elimination must keep block 9's counts and the I155 identity intact.
  expectI155Identity(lines);
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
