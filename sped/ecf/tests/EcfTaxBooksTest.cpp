// Block M of the small company: the part B accounts, the periods, and the
// LALUR and LACS lines of a quarterly assessment with every kind of link.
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

// A quarterly year; lines of both books in the first quarter, one LALUR line
// in the second. LALUR "2" is linked to two accounts (entry 2 once per item of
// Caixa), "10" to nothing, "A1" to a part B account, "B" to both; a second
// part B account has no revenue-service code.
constexpr const char* kTaxBookRows = R"sql(
UPDATE APURACAO_CONTABIL SET DATA_FINAL = '2024-12-31', ECF_FORMA_APURACAO = 'T' WHERE ID_APURACAO_CONTABIL = 1;
INSERT INTO APURACAO_LALUR_TABELA_RFB (ID_APURACAO_LALUR_TABELA_RFB, CODIGO_TABELA_RFB, DESCRICAO, TRIBUTO,
                                       DATA_INICIO_VIGENCIA) VALUES (99001, 'X10001234', 'Provisões', 'A', '2015-01-01');
INSERT INTO APURACAO_LALUR_CONTAS_PARTEB (ID_LALUR_CONTAS_PARTEB, ID_APURACAO_CONTABIL, CODIGO_CONTA, DESCRICAO,
    DATA_CRIACAO, ID_APURACAO_LALUR_TABELA_RFB, DATA_LIMITE, SALDO_INICIAL, TIPO, CNPJ, TIPO_TRIBUTO) VALUES
  (51, 1, 'PB-01', 'Provisões', '2023-12-31', 99001, NULL, 1000, 'D', NULL, 'I'),
  (52, 1, 'PB-02', 'Sem código', NULL, NULL, NULL, 0, 'C', NULL, 'C');
INSERT INTO TIPO_LANCAMENTO_LALUR (ID_TIPO_LANCAMENTO_LALUR, CODIGO_LANCAMENTO, DESCRICAO_LANCAMENTO, TIPO,
                                   TIPO_LANCAMENTO, TABELA, DATA_INICIO) VALUES
  (9001, '10', 'Linha dez', 'E', 'A', 'M300A', '2015-01-01'),
  (9002, '2', ' Lucro ', 'CNA', 'L', 'M300A', '2015-01-01'),
  (9003, 'A1', 'Adição A1', 'E', 'A', 'M300A', '2015-01-01'),
  (9004, 'B', 'Exclusão B', 'E', 'E', 'M300A', '2015-01-01');
INSERT INTO TIPO_LANCAMENTO_LACS (ID_TIPO_LANCAMENTO_LACS, CODIGO_LANCAMENTO, DESCRICAO_LANCAMENTO, TIPO,
                                  TIPO_LANCAMENTO, TABELA, DATA_INICIO) VALUES
  (9101, '2', 'Base', 'CNA', 'L', 'M350A', '2015-01-01'),
  (9102, '6', 'Provisões', 'E', 'A', 'M350A', '2015-01-01');
INSERT INTO APURACAO_LALUR (ID_APURACAO_LALUR, ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL,
                            ID_TIPO_LANCAMENTO_LALUR, VALOR, HISTORICO) VALUES
  (1, 1, '2024-01-01', '2024-03-31', 9001, 0, NULL),
  (2, 1, '2024-01-01', '2024-03-31', 9002, 150.50, 'Lucro do trimestre'),
  (3, 1, '2024-01-01', '2024-03-31', 9003, 30, NULL),
  (4, 1, '2024-01-01', '2024-03-31', 9004, 12.50, NULL),
  (5, 1, '2024-04-01', '2024-06-30', 9002, 0, NULL);
INSERT INTO APURACAO_LACS (ID_APURACAO_LACS, ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL,
                           ID_TIPO_LANCAMENTO_LACS, VALOR, HISTORICO) VALUES
  (11, 1, '2024-01-01', '2024-03-31', 9101, 150.50, NULL),
  (12, 1, '2024-01-01', '2024-03-31', 9102, 30, NULL);
INSERT INTO APURACAO_LALUR_CONTAS (ID_APURACAO_LALUR_CONTAS, ID_APURACAO_LALUR, CODIGO_CONTA_CONTABIL, VALOR, TIPO)
VALUES (21, 2, 10, 150.50, 'C'), (22, 2, 3, 150.50, 'D'), (23, 4, 13, 12.50, 'D');
INSERT INTO APURACAO_LALUR_LANCAMENTOS (ID_APURACAO_LALUR_LANCAMENTOS, ID_APURACAO_LALUR_CONTAS, NUMERO_LANCAMENTO)
VALUES (31, 21, 2), (32, 22, 3), (33, 22, 2), (34, 22, 2);
INSERT INTO APURACAO_LALUR_LANC_PARTEB (ID_APURACAO_LALUR_LANC_PARTEB, ID_APURACAO_LALUR, ID_APURACAO_LALUR_C_PARTEB,
                                        VALOR, TIPO) VALUES (41, 3, 51, 30, 'D'), (42, 4, 51, 12.50, 'C');
INSERT INTO APURACAO_LACS_CONTAS (ID_APURACAO_LACS_CONTAS, ID_APURACAO_LACS, CODIGO_CONTA_CONTABIL, VALOR, TIPO)
VALUES (71, 11, 10, 150.50, 'C');
INSERT INTO APURACAO_LACS_LANCAMENTOS (ID_APURACAO_LACS_LANCAMENTOS, ID_APURACAO_LACS_CONTAS, NUMERO_LANCAMENTO)
VALUES (81, 71, 2);
INSERT INTO APURACAO_LACS_LANC_PARTEB (ID_APURACAO_LACS_LANC_PARTEB, ID_APURACAO_LACS, ID_APURACAO_LACS_CONTAS_PARTEB,
                                       VALOR, TIPO) VALUES (61, 12, 51, 30, 'D');
)sql";

// Each test starts from the base ECF fixture with the rows of kTaxBookRows on top, so both tests
// share the same five LALUR lines, two LACS lines and two part B accounts.
class EcfTaxBooksTest : public EcfTest {
 protected:
  void SetUp() override {
    // Runs first because kTaxBookRows only updates and refers to assessment 1
    // (ID_APURACAO_CONTABIL = 1) and never creates it.
    EcfTest::SetUp();
    sql(kTaxBookRows);
  }
};

// Only PB-01 gets an M010; PB-02, without a revenue-service code, gets none. Every quarter of the
// year gets an M030, even T03 and T04 with no lines. Within a quarter the LALUR lines come as 2,
// 10, A1, B (numbers by value, not text), the description is trimmed (" Lucro " gives "Lucro") and
// 150.50 is written 150,5. The fifth M300 and M350 field follows the links: 1 for part B only, 2
// for accounts only, 3 for both, 4 for none.
TEST_F(EcfTaxBooksTest, AQuarterlyAssessmentsBooksLineByLine) {
  // generate() gives the whole file as lines; blockOf keeps those of block M.
  const std::vector<std::string> lines = generate();
  // The whole file must also pass the shared file checks, so a block M that matches here but
  // breaks the rest of the file still fails.
  expectConsistentSpedFile(lines);
  // Entry numbers under an M310 come once each and ascending: account row 22 holds 3, 2, 2 and
  // gives M312 2 then 3. M990 counts every line of the block, M001 and itself included: 25.
  EXPECT_THAT(blockOf(lines, 'M'), ElementsAre(
      "|M001|0|",
      "|M010|PB-01|Provisões|31122023|X10001||I|1000|D||",
      "|M030|01012024|31032024|T01|",
      "|M300|2|Lucro|L|2|150,5|Lucro do trimestre|",  // accounts only
      "|M310|4.1.01||150,5|C|",
      "|M312|2|",
      "|M310|1.1.01||150,5|D|",
      "|M312|2|",  // linked twice, written once
      "|M312|3|",
      "|M300|10|Linha dez|A|4|0||",  // no links
      "|M300|A1|Adição A1|A|1|30||",  // part B only
      "|M305|PB-01|30|D|",
      "|M300|B|Exclusão B|E|3|12,5||",  // both
      "|M305|PB-01|12,5|C|",
      "|M310|3.1.01||12,5|D|",
      "|M350|2|Base|L|2|150,5||",
      "|M360|4.1.01||150,5|C|",
      "|M362|2|",
      "|M350|6|Provisões|A|1|30||",
      "|M355|PB-01|30|D|",
      "|M030|01042024|30062024|T02|",
      "|M300|2|Lucro|L|4|0||",
      "|M030|01072024|30092024|T03|",
      "|M030|01102024|31122024|T04|",
      "|M990|25|"));
}

// With ECF_FORMA_TRIB_PER 'P' block M keeps only its periods (no M300 or M350); with
// ECF_FORMA_TRIBUTACAO 5 even the M030 periods go; with no part B account and every value zero
// only M001 and M990 remain.
TEST_F(EcfTaxBooksTest, WhatTheAssessmentKeepsDecidesTheRecords) {
  struct Case {
    const char* name;
    const char* setUp;
    std::vector<std::string> codes;  // the records of block M, in order, each once
  };
  const Case cases[] = {
      {"a tax regime without the books: periods only", "UPDATE APURACAO_CONTABIL SET ECF_FORMA_TRIB_PER = 'P'",
       {"M001", "M010", "M030", "M990"}},
      {"no full bookkeeping: no periods", "UPDATE APURACAO_CONTABIL SET ECF_FORMA_TRIBUTACAO = 5",
       {"M001", "M010", "M990"}},
      {"no part B account and no value: no data",
       "DELETE FROM APURACAO_LALUR_CONTAS_PARTEB; UPDATE APURACAO_LALUR SET VALOR = 0; UPDATE APURACAO_LACS SET VALOR = 0",
       {"M001", "M990"}},
  };
  for (const Case& c : cases) {  // each on top of the ones before
    SCOPED_TRACE(c.name);
    sql(c.setUp);
    std::vector<std::string> codes;
    for (const std::string& line : blockOf(generate(), 'M')) {
      // Characters 1 to 4 are the record code after the leading bar: "|M030|01012024|..." gives
      // "M030".
      const std::string code = line.substr(1, 4);
      // Only a change of code is kept, so the four M030 lines of the quarterly year count as one
      // "M030" and each case lists record kinds, not lines.
      if (codes.empty() || codes.back() != code) codes.push_back(code);
    }
    EXPECT_EQ(codes, c.codes);
  }
  // After the last case block M holds no data, and M001's indicator is 1.
  EXPECT_THAT(recordsOf(generate(), "M001"), ElementsAre("|M001|1|"));
  // A single nonzero value, even -0.01 on one LACS line, is enough for block M to have data again,
  // and the indicator turns 0.
  sql("UPDATE APURACAO_LACS SET VALOR = -0.01 WHERE ID_APURACAO_LACS = 12");
  EXPECT_THAT(recordsOf(generate(), "M001"), ElementsAre("|M001|0|"));
}

}  // namespace
}  // namespace apuracao::sped::ecf::testing
