// Block J's statements per closing (J005, J100, J150): where the J150 start
// values come from (the year before, the first year, quarters), the
// re-levelled result chart with two top groups, and a period without closings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sped/ecd/tests/EcdFixture.h"
#include "sped/ecd/tests/SpedLineChecks.h"

namespace apuracao::sped::ecd::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EcdStatementsTest : public EcdTest {
 protected:
  // The whole year 2024 instead of its first two months.
  EcdParameters wholeYear() {
    sql("UPDATE APURACAO_CONTABIL SET DATA_FINAL = '2024-12-31' WHERE ID_APURACAO_CONTABIL = 1");
    EcdParameters p = parameters();
    p.finalDate = db::Date(2024, 12, 31);
    return p;
  }
  // J150 lines of the 4.1.01 account, start and end fields only.
  static std::vector<std::string> salesStartAndEnd(const std::vector<std::string>& lines) {
    std::vector<std::string> values;
    for (const std::string& line : recordsOf(lines, "J150")) {
      const auto f = fieldsOf(line);
      if (f.at(2) == "4.1.01") values.push_back(f.at(7) + " " + f.at(8) + " / " + f.at(9) + " " + f.at(10));
    }
    return values;
  }
};

TEST_F(EcdStatementsTest, PreviousYearsClosingGivesTheStartValuesAndIsNotWritten) {
  // 2023: a sale of 80 closed into equity on 31/12/2023.
  sql("INSERT INTO CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, DATA_INICIO, DATA_FINAL)"
      " VALUES (2, 1, '2023-01-01', '2023-12-31');"
      "INSERT INTO ENCERRAMENTO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, DATA_BASE) VALUES (2, '2023-12-31');"
      "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM, ID_HISTORICO) VALUES"
      " (6, 1, '2023-06-01', 1, 1), (7, 1, '2023-12-31', 9, NULL);"
      "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
      " ID_FILIAL, TIPO, VALOR) VALUES (11, 6, 3, 0, 'D', 80), (12, 6, 10, 0, 'C', 80),"
      " (13, 7, 10, 0, 'D', 80), (14, 7, 13, 0, 'C', 80);");
  const std::vector<std::string> lines = spedRecords(generate(wholeYear()));
  EXPECT_THAT(recordsOf(lines, "J005"), ElementsAre("|J005|01012024|31122024|1| |"));
  EXPECT_THAT(recordsOf(lines, "J150"), ElementsAre("|J150|1|4|T|1||Resultado|80|C|150,5|C|D| |",
                                                    "|J150|2|4.1|T|2|4|Receitas|80|C|150,5|C|D| |",
                                                    "|J150|3|4.1.01|D|3|4.1|Vendas|80|C|150,5|C|D| |"));
  expectConsistentSpedFile(lines);
  expectBalanceSheetsBalance(lines);
}

TEST_F(EcdStatementsTest, FourQuartersStartFromTheProceduresBalanceThenFromTheQuarterBefore) {
  // A result balance left open from 2023, a sale in January and one in May.
  sql("DELETE FROM ENCERRAMENTO_EXERCICIO; DELETE FROM CONFIGURACAO_EXERCICIO;"
      "INSERT INTO CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, DATA_INICIO, DATA_FINAL) VALUES"
      " (11, 1, '2024-01-01', '2024-03-31'), (12, 1, '2024-04-01', '2024-06-30'),"
      " (13, 1, '2024-07-01', '2024-09-30'), (14, 1, '2024-10-01', '2024-12-31');"
      "INSERT INTO ENCERRAMENTO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, DATA_BASE) VALUES"
      " (11, '2024-03-31'), (12, '2024-06-30'), (13, '2024-09-30'), (14, '2024-12-31');"
      "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM, ID_HISTORICO) VALUES"
      " (6, 1, '2023-12-20', 1, 1), (7, 1, '2024-05-10', 1, 1);"
      "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
      " ID_FILIAL, TIPO, VALOR) VALUES (11, 6, 3, 0, 'D', 10.05), (12, 6, 10, 0, 'C', 10.05),"
      " (13, 7, 3, 0, 'D', 40), (14, 7, 10, 0, 'C', 40);");
  const std::vector<std::string> lines = spedRecords(generate(wholeYear()));
  EXPECT_THAT(recordsOf(lines, "J005"),
              ElementsAre("|J005|01012024|31032024|1| |", "|J005|01042024|30062024|1| |",
                          "|J005|01072024|30092024|1| |", "|J005|01102024|31122024|1| |"));
  // Q1 starts with the 2023 balance, each later quarter with the quarter before's end.
  EXPECT_THAT(salesStartAndEnd(lines), ElementsAre("10,05 C / 160,55 C", "160,55 C / 50,05 C",
                                                   "50,05 C / 50,05 C", "50,05 C / 50,05 C"));
  // Each J005 is followed by its balance sheet, then its income statement.
  std::string order;
  for (const std::string& line : lines)
    if (line.starts_with("|J005|") || line.starts_with("|J1")) order += fieldsOf(line)[0] + " ";
  EXPECT_THAT(order, ::testing::MatchesRegex("(J005 (J100 )+(J150 )+){4}"));
  expectConsistentSpedFile(lines);
}

TEST_F(EcdStatementsTest, TwoResultGroupsMoveTheOtherGroupUnderTheResultAccountsGroup) {
  // Equity counted among the result accounts, with the result account under "3".
  sql("UPDATE CONTA_CONTABIL SET GRUPO_CONTAS = 4 WHERE CODIGO_CONTA_CONTABIL IN (11, 12, 13);"
      "UPDATE CONTA_CONTABIL SET CODIGO_CONTA_RESULTADO = 13 WHERE CODIGO_CONTA_CONTABIL = 10;"
      "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM, ID_HISTORICO)"
      " VALUES (6, 1, '2024-01-20', 1, 1);"
      "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
      " ID_FILIAL, TIPO, VALOR) VALUES (11, 6, 3, 0, 'D', 70), (12, 6, 13, 0, 'C', 70);");
  const std::vector<std::string> lines = spedRecords(generate(parameters()));
  EXPECT_THAT(recordsOf(lines, "J150"),
              ElementsAre("|J150|1|3|T|1||Patrimônio Líquido|70|D|70|D|D| |",  // level 1: a credit is "D"
                          "|J150|2|3.1|T|2|3|Lucros|70|C|70|C|D| |",
                          "|J150|3|3.1.01|D|3|3.1|Lucros Acumulados|70|C|70|C|D| |",
                          "|J150|4|4|T|2|3|Resultado|150,5|C|150,5|C|D| |",
                          "|J150|5|4.1|T|3|4|Receitas|150,5|C|150,5|C|D| |",
                          "|J150|6|4.1.01|D|4|4.1|Vendas|150,5|C|150,5|C|D| |"));
}

TEST_F(EcdStatementsTest, PeriodWithoutClosingsWritesOnlyTheTermsOfBlockJ) {
  sql("UPDATE ENCERRAMENTO_EXERCICIO SET DATA_CANCELAMENTO = '2024-03-01'");
  const std::vector<std::string> lines = spedRecords(generate(parameters()));
  EXPECT_THAT(recordsOf(lines, "J005"), IsEmpty());
  EXPECT_THAT(recordsOf(lines, "J100"), IsEmpty());
  EXPECT_THAT(recordsOf(lines, "J150"), IsEmpty());
  EXPECT_THAT(recordsOf(lines, "J990"), ElementsAre("|J990|3|"));  // J001, J900, J990
  expectConsistentSpedFile(lines);
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
