// The ECF of the small company, line by line, and the records that only
// some assessments get: quarters, K356 on the closing day, K915/K935 with a
// justification, a company without full bookkeeping, one without an address.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sped/ecd/tests/SpedLineChecks.h"
#include "sped/ecf/tests/EcfFixture.h"

namespace apuracao::sped::ecf::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ecd::testing::expectConsistentSpedFile;
using ecd::testing::recordsOf;

// Compares every line from 0000 through 9001 with the expected text; the block 9 lines after that
// are checked only by the final count and one 9900 line, so a change to any record or amount in
// the earlier blocks shows up here.
TEST_F(EcfTest, TheSmallCompanysFileLineByLine) {
  const std::vector<std::string> lines = generate();
  expectConsistentSpedFile(lines);
  // Each x990 line counts its block's lines from x001 through itself, so 0990 is 7 for 0000, 0001,
  // 0010, 0020, 0030, 0930 and 0990. Amounts use a decimal comma and drop trailing zeros. A K155
  // final balance is the opening balance plus debits minus credits: 1.1.01 gives 1000 D + 150,5 −
  // 200 = 950,5 D, and 1.1.02 gives 0 + 200 − 300,25, which is 100,25 C.
  const std::vector<std::string> expected = {
      "|0000|LECF|0011|12345678000195|Empresa Teste Ltda|0|0|||01012024|29022024|N||0||",
      "|0001|0|",
      "|0010||N|1|A|01|R000|EE0000000000|L|||||",
      "|0020|1|0|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|",
      "|0030|2062|4751201|Av. Paulista|1000||Bela Vista|SP|3550308|01310100||fiscal@teste.com.br|",
      "|0930|Carlos Contador|12345678909|900|SP123456|c@teste.com.br|1133334444|",
      "|0990|7|",
      "|J001|0|",
      "|J050|01012024|01|S|1|1||Ativo|",
      "|J050|01012024|01|S|2|1.1|1|Circulante|",
      "|J050|01012020|01|A|3|1.1.01|1.1|Caixa|",
      "|J051||1.01.01.01.01|",
      "|J050|01012024|01|A|3|1.1.02|1.1|Bancos|",  // created after the period: its start
      "|J050|01012024|02|S|1|2||Passivo|",
      "|J050|01012024|02|S|2|2.1|2|Circulante|",
      "|J050|01012024|02|A|3|2.1.01|2.1|Fornecedores|",
      "|J050|01012024|03|S|1|3||Patrimônio Líquido|",
      "|J050|01012024|03|S|2|3.1|3|Lucros|",
      "|J050|01012024|03|A|3|3.1.01|3.1|Lucros Acumulados|",
      "|J050|01012024|04|S|1|4||Resultado|",
      "|J050|01012024|04|S|2|4.1|4|Receitas|",
      "|J050|01012024|04|A|3|4.1.01|4.1|Vendas|",
      "|J051||3.01.01.01.01.01|",
      "|J100|01062023|20|Vendas|",  // neither the undated nor the later cost centre
      "|J990|18|",
      "|K001|0|",
      "|K030|01012024|29022024|A00|",
      "|K155|1.1.01||1000|D|150,5|200|950,5|D|",
      "|K156|1.01.01.01.01|1000|D|150,5|200|950,5|D|",
      "|K155|1.1.02||0|D|200|300,25|100,25|C|",
      "|K155|2.1.01||1000|C|300,25|0|699,75|C|",
      "|K155|3.1.01||0|D|0|150,5|150,5|C|",
      "|K355|4.1.01||150,5|C|",  // the closing entry left out
      "|K990|9|",
      "|L001|0|",
      "|L030|01012024|29022024|A00|",
      "|L100|1.01.01.01.01|Caixa|A|5|||1000|D|150,5|200|950,5|D|",
      "|L100|3.01.01.01.01.01|Receita de vendas|A|6|||0|D|150,5|150,5|0|D|",
      "|L200|1|",
      "|L300|3.01.01.01.01.01|Receita de vendas|A|6|04||150,5|C|",
      "|L990|7|",
      "|M001|1|",  // no LALUR or LACS line with a value, no part B account: nothing else in block M
      "|M990|2|",
      "|V001|1|",
      "|V990|2|",
      "|W001|1|",
      "|W990|2|",
      "|Y001|1|",
      "|Y990|2|",
      "|9001|0|",
  };
  // The file must go on past 9001 with its 9900, 9990 and 9999 lines; this assertion also keeps
  // the prefix copy below from reaching past the end of the lines.
  ASSERT_GT(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
  // 9999 holds the file's total number of lines, itself included.
  EXPECT_EQ(lines.back(), "|9999|" + std::to_string(lines.size()) + "|");
  // The four K155 lines in the expected text give this count of 4.
  EXPECT_THAT(recordsOf(lines, "9900"), ::testing::Contains("|9900|K155|4|||"));
}

// Moving the fiscal year's end to the closing day, 29/02, gives the referential code that the
// fixture maps from account 10 a K356 line, with the same 150,5 C as account 4.1.01's K355 line.
TEST_F(EcfTest, AResultAccountClosedOnTheFiscalYearsLastDayGetsItsReferentialLine) {
  sql("UPDATE CONFIGURACAO_EXERCICIO SET DATA_FINAL = '2024-02-29' WHERE ID_CONFIGURACAO_EXERCICIO = 1");
  const std::vector<std::string> lines = generate();
  EXPECT_THAT(recordsOf(lines, "K356"), ElementsAre("|K356|3.01.01.01.01.01|150,5|C|"));
  // A referential account that expired before the period's end maps nothing.
  sql("UPDATE PLANO_CONTAS_REFERENCIAL SET DATA_FIM_VALIDADE = '2024-01-31' WHERE ID_PLANO_CONTAS_REFERENCIAL = 999998");
  // The code now expires on 31/01, before the period's end on 29/02, so no K356 is left.
  EXPECT_THAT(recordsOf(generate(), "K356"), IsEmpty());
}

// With assessment form 'T', the first quarter is cut to 29/02, the assessment's end, rather than
// running to 31/03. The 0010 line then carries T where the annual run carries A.
TEST_F(EcfTest, QuarterlyAssessmentsHaveTheirQuartersCutToThePeriod) {
  sql("UPDATE APURACAO_CONTABIL SET ECF_FORMA_APURACAO = 'T' WHERE ID_APURACAO_CONTABIL = 1");
  const std::vector<std::string> lines = generate();
  EXPECT_THAT(recordsOf(lines, "K030"), ElementsAre("|K030|01012024|29022024|T01|"));
  EXPECT_THAT(recordsOf(lines, "0010"), ElementsAre("|0010||N|1|T|01|R000|EE0000000000|L|||||"));
}

TEST_F(EcfTest, AJustificationRepeatsEveryBalanceAndResultLine) {
  // Without a justification no K915 is written, even though the file has balances.
  EXPECT_THAT(recordsOf(generate(), "K915"), IsEmpty());
  // The expected lines show the outer spaces trimmed and the pipe turned into a space, since a
  // pipe inside the value would split the field. ECF_MES_BAL_RED = 'B' adds the monthly periods
  // A01 and A02.
  sql("UPDATE APURACAO_CONTABIL SET ECF_JUSTITICATIVA_DIFERENCA = ' Ajustes | de consolidação ',"
      " ECF_MES_BAL_RED = 'B' WHERE ID_APURACAO_CONTABIL = 1");
  const std::vector<std::string> lines = generate();
  expectConsistentSpedFile(lines);
  // A00, A01 and A02: three periods, each with its K155 and K355 lines; all K915 before any K935.
  EXPECT_EQ(recordsOf(lines, "K030").size(), 3U);
  // There is one K915 for each K155 and one K935 for each K355, counted over all three periods.
  EXPECT_EQ(recordsOf(lines, "K915").size(), recordsOf(lines, "K155").size());
  EXPECT_EQ(recordsOf(lines, "K935").size(), recordsOf(lines, "K355").size());
  // This is the A01 line, January alone: 1000 D + 150,5 − 0 = 1150,5 D.
  EXPECT_THAT(recordsOf(lines, "K915"),
              ::testing::Contains("|K915|A01|1.1.01||REGRA_COMPATIBILIDADE_K155_E155|||||||1000|D|150,5|0|1150,5|D|"
                                  "Ajustes   de consolidação|"));
  EXPECT_THAT(recordsOf(lines, "K935"),
              ::testing::Contains("|K935|A00|4.1.01||REGRA_COMPATIBILIDADE_K355_E355|||150,5|C|"
                                  "Ajustes   de consolidação|"));
  // last915.base() points just past the last K915. Requiring its index to be below the first
  // K935's index plus one puts every K915 before every K935.
  const auto first935 = std::ranges::find_if(lines, [](const std::string& l) { return l.starts_with("|K935|"); });
  const auto last915 = std::ranges::find_if(lines.rbegin(), lines.rend(),
                                            [](const std::string& l) { return l.starts_with("|K915|"); });
  EXPECT_LT(std::distance(lines.begin(), last915.base()), std::distance(lines.begin(), first935) + 1);
}

// With tax form 5 and ECF_TIP_ESC_PRE 'L', blocks J and K open with 1 and hold no chart, cost
// centre, period or balance lines. The 0010 line carries 5 where the small company's carries 1,
// and a 2 in a field that is otherwise empty.
TEST_F(EcfTest, PresumedProfitWithoutFullBookkeepingHasNoChartAndNoBalances) {
  sql("UPDATE APURACAO_CONTABIL SET ECF_FORMA_TRIBUTACAO = 5, ECF_TIP_ESC_PRE = 'L' WHERE ID_APURACAO_CONTABIL = 1");
  const std::vector<std::string> lines = generate();
  expectConsistentSpedFile(lines);
  EXPECT_THAT(recordsOf(lines, "J001"), ElementsAre("|J001|1|"));
  EXPECT_THAT(recordsOf(lines, "K001"), ElementsAre("|K001|1|"));
  for (const char* code : {"J050", "J100", "K030", "K155", "K355"}) EXPECT_THAT(recordsOf(lines, code), IsEmpty());
  EXPECT_THAT(recordsOf(lines, "0010"), ElementsAre("|0010||N|5|A|01|R000|EE0000000000|L||||2|"));
}

// A postal code the run cannot place drops 0000 and 0030, and block 0 then opens with 1.
TEST_F(EcfTest, ACompanyWithoutAKnownPostalCodeHasNoIdentificationLines) {
  sql("UPDATE EMPRESA SET CEP = '99999-999' WHERE CODIGO_EMPRESA = 1");
  const std::vector<std::string> lines = generate();
  // A file without its 0000 is no file the layout accepts: the company's address must be mended.
  expectConsistentSpedFile(lines, {"layout", "block-order", "block-opening"});
  EXPECT_THAT(recordsOf(lines, "0000"), IsEmpty());
  EXPECT_THAT(recordsOf(lines, "0030"), IsEmpty());
  EXPECT_THAT(recordsOf(lines, "0001"), ElementsAre("|0001|1|"));
  EXPECT_FALSE(recordsOf(lines, "K155").empty());  // the rest reads the assessment itself
}

// The procurator's 0930 line comes before the accountant's. Its qualification 9 is padded to 009,
// and its CRC, e-mail and phone are left blank. The SCP code fills 0035.
TEST_F(EcfTest, TheSignatoriesAreWrittenOnceEachAndTheSpecialRecordsWhenTheirIndicatorSaysSo) {
  sql("UPDATE APURACAO_CONTABIL SET ECF_PROCURADOR_NOME = 'Ana Procuradora', ECF_PROCURADOR_CNPJ_CPF = '98765432100',"
      " ECF_PROCURADOR_COD_QUALIF = 9, ECF_IND_PJ_HAB = 'S', ECF_ECD_COD_SCP = '11222333000181',"
      " ECF_IND_PAIS_A_PAIS = NULL WHERE ID_APURACAO_CONTABIL = 1");
  const std::vector<std::string> lines = generate();
  EXPECT_THAT(recordsOf(lines, "0930"), ElementsAre("|0930|Ana Procuradora|98765432100|009||||",
                                                    "|0930|Carlos Contador|12345678909|900|SP123456|c@teste.com.br|1133334444|"));
  EXPECT_THAT(recordsOf(lines, "0021"), ElementsAre("|0021|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|"));
  EXPECT_THAT(recordsOf(lines, "0035"), ElementsAre("|0035|11222333000181||"));
  EXPECT_THAT(recordsOf(lines, "0020").at(0), ::testing::EndsWith("|S|N|N|N|N|N|N|"));  // PJ_HAB, then PAIS_A_PAIS "N" when null
}

}  // namespace
}  // namespace apuracao::sped::ecf::testing
