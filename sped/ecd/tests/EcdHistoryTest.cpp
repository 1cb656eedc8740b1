// I075, the histories of the period: descriptions cut to 100 characters and
// cleaned of line breaks, "<", ">" and tabs; one line per distinct code and
// description, in code then description order, late entries included once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sped/ecd/tests/EcdFixture.h"
#include "sped/ecd/tests/SpedLineChecks.h"

namespace apuracao::sped::ecd::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(EcdTest, HistoriesAreCleanedCutAndListedOncePerCodeAndDescription) {
  const std::string longComplement(120, 'x');
  sql("INSERT INTO HISTORICO (ID_HISTORICO, CODIGO_HISTORICO, DESCRICAO, ENVIA_NUM_LANC_ECD) VALUES"
      // two rows of code 30 whose descriptions are equal once cleaned, and one that differs
      " (3, 30, '  Aluguel <mensal>\tfixo  ', 0), (4, 30, 'Aluguel mensalfixo', 0),"
      " (5, 30, 'Aluguel anual', 0);"
      "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM, ID_HISTORICO,"
      " DOCUMENTO, COMPLEMENTO) VALUES"
      " (6, 1, '2024-01-05', 1, 3, NULL, NULL), (7, 1, '2024-01-06', 1, 4, NULL, NULL),"
      " (8, 1, '2024-01-07', 1, 5, NULL, NULL),"
      " (9, 1, '2024-01-08', 1, 2, ' D-9 ', 'linha 1\r\n<linha 2>\tfim'),"
      " (10, 1, '2024-01-09', 1, 2, 'D-10', '" + longComplement + "');"
      "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
      " ID_FILIAL, TIPO, VALOR, COMPLEMENTO) VALUES"
      " (11, 6, 3, 0, 'D', 1, NULL), (12, 6, 7, 0, 'C', 1, NULL), (13, 7, 3, 0, 'D', 2, NULL),"
      " (14, 7, 7, 0, 'C', 2, NULL), (15, 8, 3, 0, 'D', 3, NULL), (16, 8, 7, 0, 'C', 3, NULL),"
      " (17, 9, 3, 0, 'D', 4, ' item <17> '), (18, 9, 7, 0, 'C', 4, NULL),"
      " (19, 10, 3, 0, 'D', 5, NULL), (20, 10, 7, 9, 'C', 5, NULL);"  // branch 9 is not selected
      // an entry of the period that is also a late entry of the assessment
      "INSERT INTO LANCAMENTO_EXTEMPORANEO (ID_LANCAMENTO_EXTEMPORANEO, ID_APURACAO_CONTABIL, ID_LANCAMENTO_CONTABIL,"
      " MOTIVO) VALUES (1, 1, 9, 'Atraso');");
  const std::vector<std::string> lines = generate(parameters());
  EXPECT_THAT(recordsOf(lines, "I075"),
              ElementsAre("|I075|5|Transferência TR-1 Entre contas - banco|",
                          "|I075|6|Transferência TR-1 Entre contas -|",
                          "|I075|10|Venda|",
                          "|I075|17|Transferência D-9 linha 1  linha 2 fim - item 17|",
                          "|I075|18|Transferência D-9 linha 1  linha 2 fim -|",
                          "|I075|19|Transferência D-10 " + std::string(81, 'x') + "|",
                          "|I075|30|Aluguel anual|",
                          "|I075|30|Aluguel mensalfixo|"));
  expectConsistentSpedFile(lines);
}

// The lines of histories sent per item come in item order, whether the items
// are read in their table's order (entries numbered close together) or
// through their entries and sorted (an entry numbered far from the others).
TEST_F(EcdTest, PerItemHistoriesComeInItemOrderHoweverTheEntriesAreNumbered) {
  // Entry 11's item was posted after entry 12's.
  sql("INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM, ID_HISTORICO,"
      " DOCUMENTO) VALUES (11, 1, '2024-01-15', 1, 2, 'A'), (12, 1, '2024-01-16', 1, 2, 'B');"
      "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
      " ID_FILIAL, TIPO, VALOR) VALUES (50, 11, 3, 0, 'D', 1), (40, 12, 3, 0, 'D', 2);");
  const std::vector<std::string> expected = {"|I075|5|Transferência TR-1 Entre contas - banco|",
                                             "|I075|6|Transferência TR-1 Entre contas -|",
                                             "|I075|10|Venda|",
                                             "|I075|40|Transferência B  -|",
                                             "|I075|50|Transferência A  -|"};
  EXPECT_EQ(recordsOf(generate(parameters()), "I075"), expected);
  sql("INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM) VALUES"
      " (90000000, 1, '2024-02-10', 1);"
      "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
      " ID_FILIAL, TIPO, VALOR) VALUES (60, 90000000, 3, 0, 'D', 3);");
  EXPECT_EQ(recordsOf(generate(parameters()), "I075"), expected);
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
