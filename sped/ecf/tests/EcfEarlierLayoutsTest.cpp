// What the earlier ECF layouts write differently from layout 11, on the
// small company: the records each layout lacks, the fields of 0010, 0020,
// 0021 and K156 that layouts added, dropped or reshaped, the version of
// 0000, and the invariants every file keeps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sped/ecd/tests/SpedLineChecks.h"
#include "sped/ecf/tests/EcfFixture.h"
#include "sped/ecf/tests/EcfRecords.h"

namespace apuracao::sped::ecf::testing {
namespace {

using ecd::testing::expectConsistentSpedFile;
using ecd::testing::fieldsOf;
using ecd::testing::recordsOf;

class EcfEarlierLayouts : public EcfTest {
 protected:
  void SetUp() override {
    EcfTest::SetUp();
    // Every optional record has something to write.
    // A whole year (the calendar periods of the first layouts lie inside it);
    // the indicators that only some layouts have say "S" where all the others say "N".
    sql("UPDATE APURACAO_CONTABIL SET ECF_IND_PJ_HAB = 'S', ECF_JUSTITICATIVA_DIFERENCA = 'Ajuste',"
        " ECF_OPT_PAES = 'S', ECF_OPT_EXT_RTT = 'S', ECF_DIF_FCONT = 'N', ECF_IND_DOA_ELEIT = 'S',"
        " ECF_IND_VEND_EXP = 'S', ECF_IND_COM_EXP = 'S', IND_PATVD = 'S', IND_OUTROS = 'S', IND_EBAS = 'S',"
        " ECF_IND_DEREX = 'S', DATA_FINAL = '2024-12-31' WHERE ID_APURACAO_CONTABIL = 1");
    sql("INSERT INTO APURACAO_CONTABIL_SOCIOS (ID_APURACAO_CONTABIL_SOCIOS, ID_APURACAO_CONTABIL, DT_ALT_SOC, ID_PAIS,"
        " IND_QUALIF, CPF_CNPJ, NOM_EMP, QUALIF) VALUES (1, 1, '2020-01-01',"
        " (SELECT ID_PAIS FROM PAIS WHERE CODIGO_SISCOMEX = 105), 'PF', '12345678909', 'Sócio', '02')");
    // The referential statements: cash and banks on the balance sheet under one code, the
    // current assets under a synthetic one; the fiscal year ends on the day of the closing,
    // which also has a sale of its own.
    sql("UPDATE CONTA_CONTABIL SET BALANCO_PATRIMONIAL = 1 WHERE CODIGO_CONTA_CONTABIL IN (3, 4)");
    sql("INSERT INTO CONTA_CONTABIL_REFERENCIAL (CODIGO_CONTA_CONTABIL, ID_PLANO_CONTAS_REFERENCIAL) VALUES (4, 999999)");
    sql("INSERT INTO PLANO_CONTAS_REFERENCIAL (ID_PLANO_CONTAS_REFERENCIAL, CODIGO, DESCRICAO, TIPO, NIVEL, TABELA,"
        " CODIGO_PLANO_REFERENCIAL, COD_INSTITUICAO_RESPONSAVEL, DATA_INICIO_VALIDADE)"
        " VALUES (999997, '1.01', 'Ativo circulante', 'S', 2, 'L100A', 99, '1', '2014-01-01')");
    sql("INSERT INTO CONTA_CONTABIL_REFERENCIAL (CODIGO_CONTA_CONTABIL, ID_PLANO_CONTAS_REFERENCIAL) VALUES (2, 999997)");
    sql("UPDATE CONFIGURACAO_EXERCICIO SET DATA_FINAL = '2024-02-29' WHERE ID_CONFIGURACAO_EXERCICIO = 1");
    sql("INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM, ID_HISTORICO)"
        " VALUES (6, 1, '2024-02-29', 1, 1)");
    sql("INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
        " ID_FILIAL, TIPO, VALOR) VALUES (11, 6, 3, 0, 'D', 10.00), (12, 6, 10, 0, 'C', 10.00)");
  }

  std::vector<std::string> generateLayout(const char* version) {
    const EcfResult result = runEcf(connection, parameters(), *findEcfLayout(version));
    return readSpedLines(result.file);
  }
};

std::set<std::string> codesOf(const std::vector<std::string>& lines) {
  std::set<std::string> codes;
  for (const std::string& line : lines) codes.insert(fieldsOf(line).at(0));
  return codes;
}

TEST_F(EcfEarlierLayouts, EachLayoutWritesItsRecordsAndFields) {
  struct Case {
    const char* layout;
    // Of the records layout 11 writes for this company: those the layout lacks,
    // and K356 and L300 where the layout's rules find none.
    std::set<std::string> lacks;
    const char* line0010;
    std::size_t fields0020;       // REG included
    const char* line0021;         // empty: no 0021
    const char* lineK156;
    std::vector<std::string> referential;  // the L100 and L300 lines of the year (A00)
  };
  const std::string k156Full = "|K156|1.01.01.01.01|1000|D|160,5|200|960,5|D|";
  const std::string k156Final = "|K156|1.01.01.01.01|960,5|D|";
  // Up to layout 4 no debits and credits, and the balance-sheet accounts only;
  // up to 3 a line per mapped account; 5 and 6 take synthetic codes too.
  const std::string cashAndBanks = "|L100|1.01.01.01.01|Caixa|A|5|||1000|D|360,5|500,25|860,25|D|";
  const std::string cashAndBanksFinal = "|L100|1.01.01.01.01|Caixa|A|5|||1000|D|860,25|D|";
  const std::string cashFinal = "|L100|1.01.01.01.01|Caixa|A|5|||1000|D|960,5|D|";
  const std::string banksFinal = "|L100|1.01.01.01.01|Caixa|A|5|||0|D|100,25|C|";
  const std::string currentAssets = "|L100|1.01|Ativo circulante|S|2|||1000|D|360,5|500,25|860,25|D|";
  const std::string sales = "|L100|3.01.01.01.01.01|Receita de vendas|A|6|||0|D|150,5|160,5|10|C|";
  // Up to layout 6 the income statement is the closing day's; in layouts 1 and 2
  // no referential row lies inside the period.
  const std::string closingDaySales = "|L300|3.01.01.01.01.01|Receita de vendas|A|6|04||10|C|";
  const std::string yearSales = "|L300|3.01.01.01.01.01|Receita de vendas|A|6|04||160,5|C|";
  const char* const k0021Of9 = "|0021|N|N|N|S|N||||N||||N|||S|";
  const char* const k0021Of10 = "|0021|N|N|N|N|N|N|N|N|N|N|N|S|N|N|N|N|";
  const std::set<std::string> blockM = {"M001", "M030", "M990"};
  std::set<std::string> upTo2 = {"0021", "K915", "K935", "V001", "V990", "W001", "W990", "Y001", "Y600", "Y990",
                                 "K356", "L300"};
  upTo2.insert(blockM.begin(), blockM.end());
  const std::vector<Case> cases = {
      {"0001", upTo2, "|0010||N|S|1|A|01|R|E|L||||S|N|", 31, "", k156Final.c_str(), {cashFinal, banksFinal}},
      {"0002", upTo2, "|0010||N|S|1|A|01|R|E|L||||S|N|", 31, "", k156Final.c_str(), {cashFinal, banksFinal}},
      {"0003", {"0021", "K915", "K935", "V001", "V990", "Y001", "Y600", "Y990", "M001", "M030", "M990", "K356"},
       "|0010||N|S|1|A|01|R|E|L|||||", 32, "", k156Final.c_str(),
       {cashFinal, banksFinal, closingDaySales}},
      {"0004", {"0021", "K915", "K935", "Y001", "Y600", "Y990", "M001", "M030", "M990"},
       "|0010||N|S|1|A|01|RRRR|EEEEEEEEEEEE|L|||||", 33, "", k156Final.c_str(),
       {cashAndBanksFinal, closingDaySales}},
      {"0005", {"0021", "Y600", "M001", "M030", "M990"}, "|0010||N|S|1|A|01|RRRR|EEEEEEEEEEEE|L|||||", 33, "",
       k156Full.c_str(), {currentAssets, cashAndBanks, sales, closingDaySales}},
      {"0006", {"0021", "Y600"}, "|0010||N|S|1|A|01|RRRR|EEEEEEEEEEEE|L|||||", 33, "", k156Full.c_str(),
       {currentAssets, cashAndBanks, sales, closingDaySales}},
      {"0007", {"0021", "Y600"}, "|0010||N|1|A|01|RRRR|EEEEEEEEEEEE|L|||||", 30, "", k156Full.c_str(),
       {cashAndBanks, sales, yearSales}},
      {"0009", {"Y600"}, "|0010||N|1|A|01|RRRR|EEEEEEEEEEEE|L|||||", 30, k0021Of9, k156Full.c_str(),
       {cashAndBanks, sales, yearSales}},
      {"0010", {}, "|0010||N|1|A|01|RRRR|EEEEEEEEEEEE|L|||||", 31, k0021Of10, k156Full.c_str(),
       {cashAndBanks, sales, yearSales}},
  };
  const std::set<std::string> of11 = codesOf(generateLayout("0011"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const std::vector<std::string> lines = generateLayout(c.layout);
    expectConsistentSpedFile(lines);
    std::set<std::string> expected;
    for (const std::string& code : of11)
      if (!c.lacks.contains(code)) expected.insert(code);
    EXPECT_EQ(codesOf(lines), expected);
    EXPECT_THAT(recordsOf(lines, "0000").at(0), ::testing::StartsWith(std::string("|0000|LECF|") + c.layout + "|"));
    EXPECT_THAT(recordsOf(lines, "0010"), ::testing::ElementsAre(c.line0010));
    EXPECT_EQ(fieldsOf(recordsOf(lines, "0020").at(0)).size(), c.fields0020);
    if (*c.line0021 != '\0') {
      EXPECT_THAT(recordsOf(lines, "0021"), ::testing::ElementsAre(c.line0021));
    }
    EXPECT_THAT(recordsOf(lines, "K156"), ::testing::Contains(c.lineK156));
    std::vector<std::string> referential;
    const auto statements = recordsByPeriod(lines, "L030");
    for (const std::string& line : statements.at("A00"))
      if (line.starts_with("|L100|") || line.starts_with("|L300|")) referential.push_back(line);
    EXPECT_EQ(referential, c.referential);
  }
}

}  // namespace
}  // namespace apuracao::sped::ecf::testing
