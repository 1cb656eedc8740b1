// Block L of the small company: the referential balance sheet (L100) summed
// over the mapped accounts and their active descendants, each once; L200; the
// cost composition (L210) of every quarter, or of A12 only; the referential
// income statement (L300) of the periods with a closing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sped/ecd/tests/SpedLineChecks.h"
#include "sped/ecf/tests/EcfFixture.h"
#include "sped/ecf/tests/EcfRecords.h"

namespace apuracao::sped::ecf::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ecd::testing::expectConsistentSpedFile;
using ecd::testing::recordsOf;

// Cost lines of the first two quarters and of the whole year: two not above
// zero, one without value, the others out of the order of their codes as text.
constexpr const char* kCostLines = R"sql(
INSERT INTO APURACAO_L210 (ID_APURACAO_L210, ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL, ID_TIPO_LANCAMENTO_L210, VALOR)
SELECT 100 + ROW_NUMBER() OVER (ORDER BY CODIGO_LANCAMENTO), 1, '2024-01-01', '2024-03-31', ID_TIPO_LANCAMENTO_L210,
       CASE CODIGO_LANCAMENTO WHEN '2' THEN 500 WHEN '10' THEN 60 WHEN '23.05' THEN 40 WHEN '3' THEN 0
                              WHEN '30' THEN -5 END
  FROM TIPO_LANCAMENTO_L210 WHERE CODIGO_LANCAMENTO IN ('2', '3', '4', '10', '23.05', '30');
INSERT INTO APURACAO_L210 (ID_APURACAO_L210, ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL, ID_TIPO_LANCAMENTO_L210, VALOR)
SELECT 200, 1, '2024-04-01', '2024-06-30', ID_TIPO_LANCAMENTO_L210, 100.25
  FROM TIPO_LANCAMENTO_L210 WHERE CODIGO_LANCAMENTO = '2';
INSERT INTO APURACAO_L210 (ID_APURACAO_L210, ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL, ID_TIPO_LANCAMENTO_L210, VALOR)
SELECT 300, 1, '2024-01-01', '2024-12-31', ID_TIPO_LANCAMENTO_L210, 700
  FROM TIPO_LANCAMENTO_L210 WHERE CODIGO_LANCAMENTO = '2';
)sql";

constexpr const char* kOpeningStock = "|L210|2|Estoques no Início do Período de Apuração|";

TEST_F(EcfTest, AnAnnualAssessmentHasOnePeriodAndNoCostComposition) {
  sql(kCostLines);
  sql("UPDATE APURACAO_CONTABIL SET ECF_FORMA_TRIB_PER = 'E' WHERE ID_APURACAO_CONTABIL = 1");
  const std::vector<std::string> lines = generate();
  expectConsistentSpedFile(lines);
  EXPECT_THAT(blockOf(lines, 'L'),
              ElementsAre("|L001|0|", "|L030|01012024|29022024|A00|",
                          "|L100|1.01.01.01.01|Caixa|A|5|||1000|D|150,5|200|950,5|D|",
                          // the result account's code too, closed to zero
                          "|L100|3.01.01.01.01.01|Receita de vendas|A|6|||0|D|150,5|150,5|0|D|",
                          "|L200|1|",
                          // the closing entry left out
                          "|L300|3.01.01.01.01.01|Receita de vendas|A|6|04||150,5|C|", "|L990|7|"));
}

TEST_F(EcfTest, CostCompositionGoesInEveryQuarterOrInA12Only) {
  sql(kCostLines);
  sql("UPDATE APURACAO_CONTABIL SET DATA_FINAL = '2024-12-31', ECF_FORMA_APURACAO = 'T' WHERE ID_APURACAO_CONTABIL = 1");
  std::vector<std::string> lines = generate();
  expectConsistentSpedFile(lines);
  EXPECT_THAT(recordsOf(lines, "L030"), ElementsAre("|L030|01012024|31032024|T01|", "|L030|01042024|30062024|T02|",
                                                    "|L030|01072024|30092024|T03|", "|L030|01102024|31122024|T04|"));
  // Ordered by the code as a number; nothing not above zero.
  EXPECT_THAT(recordsOf(lines, "L210"),
              ElementsAre(kOpeningStock + std::string("500|"),
                          "|L210|10|Prestação de Serviços por Pessoa Física sem Vínculo Empregatício|60|",
                          "|L210|23.05|Encargos de Depreciação/Amortização/Exaustão dos Gastos Ativados na Atividade"
                          " de Exploração de Jazidas de Petróleo e Gás Natural|40|",
                          kOpeningStock + std::string("100,25|")));
  EXPECT_THAT(recordsOf(recordsByPeriod(lines, "L030").at("T02"), "L210"), ElementsAre(kOpeningStock + std::string("100,25|")));
  // Only the first quarter has a closing, so only it has an income statement.
  EXPECT_THAT(recordsOf(lines, "L300"), ElementsAre("|L300|3.01.01.01.01.01|Receita de vendas|A|6|04||150,5|C|"));
  EXPECT_EQ(recordsOf(lines, "L200").size(), 4U);

  // Without the books (FORMA_TRIB_PER other than R or E) there is no L210; an
  // annual assessment with monthly balances has it in A12 only.
  sql("UPDATE APURACAO_CONTABIL SET ECF_FORMA_APURACAO = 'A', ECF_MES_BAL_RED = 'B' WHERE ID_APURACAO_CONTABIL = 1");
  lines = generate();
  EXPECT_EQ(recordsOf(lines, "L030").size(), 13U);
  EXPECT_THAT(recordsOf(lines, "L210"), ElementsAre(kOpeningStock + std::string("700|")));
  const std::vector<std::string> a12 = recordsByPeriod(lines, "L030").at("A12");
  const auto valuation = std::ranges::find(a12, "|L200|1|");
  ASSERT_LT(valuation + 1, a12.end());
  EXPECT_EQ(*(valuation + 1), kOpeningStock + std::string("700|"));  // between L200 and L300
  sql("UPDATE APURACAO_CONTABIL SET ECF_FORMA_TRIB_PER = 'P' WHERE ID_APURACAO_CONTABIL = 1");
  EXPECT_THAT(recordsOf(generate(), "L210"), IsEmpty());
}

TEST_F(EcfTest, AReferentialBalanceCountsEachActiveAccountUnderItsCodeOnce) {
  struct Case {
    const char* name;
    const char* setUp;
    const char* expected;
  };
  const Case cases[] = {
      {"the parent mapped too: its other child joins, the mapped child counts once",
       "INSERT INTO CONTA_CONTABIL_REFERENCIAL (CODIGO_CONTA_CONTABIL, ID_PLANO_CONTAS_REFERENCIAL) VALUES (2, 999999)",
       "|L100|1.01.01.01.01|Caixa|A|5|||1000|D|350,5|500,25|850,25|D|"},
      {"an inactive descendant is left out",
       "UPDATE CONTA_CONTABIL SET ATIVA = 0 WHERE CODIGO_CONTA_CONTABIL = 4",
       "|L100|1.01.01.01.01|Caixa|A|5|||1000|D|150,5|200|950,5|D|"},
      {"mappings that ended count no more",
       "UPDATE CONTA_CONTABIL_REFERENCIAL SET ANO_FIM = 2023 WHERE ID_PLANO_CONTAS_REFERENCIAL = 999999", nullptr},
  };
  for (const Case& c : cases) {  // each on top of the ones before
    SCOPED_TRACE(c.name);
    sql(c.setUp);
    const std::vector<std::string> l100 = recordsOf(generate(), "L100");
    if (c.expected == nullptr)
      EXPECT_THAT(l100, ElementsAre(::testing::StartsWith("|L100|3.01.01.01.01.01|")));
    else
      EXPECT_EQ(l100.at(0), c.expected);
  }
}

// A block that says it holds no data holds none: no period without a balance to write.
TEST_F(EcfTest, WithoutMappedAccountsBlockLHasNoData) {
  sql("DELETE FROM CONTA_CONTABIL_REFERENCIAL");
  EXPECT_THAT(blockOf(generate(), 'L'), ElementsAre("|L001|1|", "|L990|2|"));
}

}  // namespace
}  // namespace apuracao::sped::ecf::testing
