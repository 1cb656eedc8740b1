// The whole file of the fixture company, line by line, and the identities
// every ECD file keeps (block 9 counts, closing records, I155 balances).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/db/Decimal.h"
#include "sped/ecd/tests/EcdFixture.h"
#include "sped/ecd/tests/SpedLineChecks.h"

namespace apuracao::sped::ecd::testing {
namespace {

// Compares the whole file that layout 9.00 writes for the fixture company, then the reported
// counts and the folder's contents.
TEST_F(EcdTest, FixtureCompanyFileLineByLine) {
  // The counts add up. Block 0 has 5 lines. I990 is 51: I001, I010 and I030 (3), 13 I050, 1 I051,
  // 5 I052, 3 I075, I100, 2 I150, 8 I155, 4 I200, 8 I250, I350, I355 and I990. J990 is 17, and
  // 9990 is 32 (9001, 29 lines of 9900, 9990 and 9999). The total is 5+51+17+32=105. In I155,
  // Caixa in January goes from 1000 D plus a 150,5 debit to 1150,5 D. Bancos in February has 200
  // debited and 300,25 credited, ending 100,25 C.
  const std::vector<std::string> expected = {
      "|0000|LECD|01012024|29022024|Empresa Teste Ltda|12345678000195|SP|123456789|3550308|||0|1|0||0|0||N|N|0|0||",
      "|0001|0|",
      "|0007|SP|123456789|",
      "|0007|SP|987654321|",
      "|0990|5|",
      "|I001|0|",
      "|I010|G|9.00|",
      "|I030|TERMO DE ABERTURA|1|LIVRO DIÁRIO|105|Empresa Teste Ltda|35212345678|12345678000195|10052010||São Paulo|"
      "29022024|",
      "|I050|01012024|01|S|1|1||Ativo|",
      "|I050|01012024|01|S|2|1.1|1|Circulante|",
      "|I050|01012020|01|A|3|1.1.01|1.1|Caixa|",
      "|I051||1.01.01.01.01|",
      "|I052||1.1.01|",
      "|I050|01012024|01|A|3|1.1.02|1.1|Bancos|",  // created after the period: the period's start
      "|I052||1.1.02|",
      "|I050|01012024|02|S|1|2||Passivo|",
      "|I050|01012024|02|S|2|2.1|2|Circulante|",
      "|I050|01012024|02|A|3|2.1.01|2.1|Fornecedores|",
      "|I052||2.1.01|",
      "|I050|01012024|03|S|1|3||Patrimônio Líquido|",
      "|I050|01012024|03|S|2|3.1|3|Lucros|",
      "|I050|01012024|03|A|3|3.1.01|3.1|Lucros Acumulados|",
      "|I052||3.1.01|",
      "|I050|01012024|04|S|1|4||Resultado|",
      "|I050|01012024|04|S|2|4.1|4|Receitas|",
      "|I050|01012024|04|A|3|4.1.01|4.1|Vendas|",
      "|I052||4.1.01|",
      "|I075|5|Transferência TR-1 Entre contas - banco|",
      "|I075|6|Transferência TR-1 Entre contas -|",
      "|I075|10|Venda|",
      "|I100|01012024|10|Administrativo|",
      "|I150|01012024|31012024|",
      "|I155|1.1.01||1000|D|150,5|0|1150,5|D|",
      "|I155|2.1.01||1000|C|0|0|1000|C|",
      "|I155|4.1.01||0|D|0|150,5|150,5|C|",
      "|I150|01022024|29022024|",
      "|I155|1.1.01||1150,5|D|0|200|950,5|D|",
      "|I155|1.1.02||0|D|200|300,25|100,25|C|",
      "|I155|2.1.01||1000|C|300,25|0|699,75|C|",
      "|I155|3.1.01||0|D|0|150,5|150,5|C|",
      "|I155|4.1.01||150,5|C|150,5|0|0|D|",
      "|I200|2|10012024|150,5|N||",
      "|I250|1.1.01|10|150,5|D||10| ||",
      "|I250|4.1.01||150,5|C||10| ||",
      "|I200|3|05022024|200|N||",
      "|I250|1.1.02||200|D||5| ||",
      "|I250|1.1.01||200|C||6| ||",
      "|I200|4|20022024|300,25|N||",
      "|I250|2.1.01||300,25|D||10| ||",
      "|I250|1.1.02||300,25|C||10| ||",
      "|I200|5|29022024|150,5|E||",
      "|I250|4.1.01||150,5|D||9| ||",
      "|I250|3.1.01||150,5|C||10| ||",
      "|I350|29022024|",
      "|I355|4.1.01||150,5|C|",
      "|I990|51|",
      "|J001|0|",
      "|J005|01012024|31122024|1| |",  // the closing's fiscal year
      "|J100|1|T|1||A|Ativo|1000|D|850,25|D| |",  // no "." in the code: no parent
      "|J100|1.1|T|2|1|A|Circulante|1000|D|850,25|D| |",
      "|J100|1.1.01|D|3|1.1|A|Caixa|1000|D|950,5|D| |",
      "|J100|1.1.02|D|3|1.1|A|Bancos|0|D|100,25|C| |",
      "|J100|2|T|1||P|Passivo|1000|C|699,75|C| |",
      "|J100|2.1|T|2|2|P|Circulante|1000|C|699,75|C| |",
      "|J100|2.1.01|D|3|2.1|P|Fornecedores|1000|C|699,75|C| |",
      "|J100|3|T|1||P|Patrimônio Líquido|0|D|150,5|C| |",
      "|J100|3.1|T|2|3|P|Lucros|0|D|150,5|C| |",
      "|J100|3.1.01|D|3|3.1|P|Lucros Acumulados|0|D|150,5|C| |",
      // The first year: every start value is the row's own end value.
      "|J150|1|4|T|1||Resultado|150,5|C|150,5|C|D| |",
      "|J150|2|4.1|T|2|4|Receitas|150,5|C|150,5|C|D| |",
      "|J150|3|4.1.01|D|3|4.1|Vendas|150,5|C|150,5|C|D| |",
      "|J900|TERMO DE ENCERRAMENTO|1|LIVRO DIÁRIO|Empresa Teste Ltda|105|01012024|29022024|",
      "|J990|17|",
      "|9001|0|",
      "|9900|0000|1|",
      "|9900|0001|1|",
      "|9900|0007|2|",
      "|9900|0990|1|",
      "|9900|I001|1|",
      "|9900|I010|1|",
      "|9900|I030|1|",
      "|9900|I050|13|",
      "|9900|I051|1|",
      "|9900|I052|5|",
      "|9900|I075|3|",
      "|9900|I100|1|",
      "|9900|I150|2|",
      "|9900|I155|8|",
      "|9900|I200|4|",
      "|9900|I250|8|",
      "|9900|I350|1|",
      "|9900|I355|1|",
      "|9900|I990|1|",
      "|9900|J001|1|",
      "|9900|J005|1|",
      "|9900|J100|10|",
      "|9900|J150|3|",
      "|9900|J900|1|",
      "|9900|J990|1|",
      "|9900|9001|1|",
      "|9900|9900|29|",
      "|9900|9990|1|",
      "|9900|9999|1|",
      "|9990|32|",
      "|9999|105|",
  };
  // run() always uses layout 9.00, which is why I010 reads 9.00.
  const EcdResult result = run(parameters());
  ASSERT_EQ(result.outcome, EcdOutcome::Completed) << result.error;
  // A completed run reports information, not a warning.
  EXPECT_EQ(result.message.text, "Processamento Concluído!");
  EXPECT_EQ(result.message.kind, MessageKind::Information);
  EXPECT_EQ(result.file, folder / "ECD.txt");
  // The lines are compared after Windows-1252 decoding and CR LF splitting, so accented names
  // compare as UTF-8.
  EXPECT_EQ(readSpedLines(result.file), expected);
  // These counts equal the closing records above: 9999 is 105, I990 is 51, J990 is 17, and the
  // 9900 line counting 9900 is 29.
  EXPECT_EQ(result.counts.totalLines, 105);
  EXPECT_EQ(result.counts.blockILines, 51);
  EXPECT_EQ(result.counts.blockJLines, 17);
  EXPECT_EQ(result.counts.lines9900, 29);
  // Only the target is left: no working file, no temporary file.
  EXPECT_EQ(folder.files(), std::set<std::string>{"ECD.txt"});
}

// Runs only the structural checks, without a fixed expected file, so they hold without reference
// to any expected line.
TEST_F(EcdTest, EveryFileKeepsItsCountsAndBalances) {
  const std::vector<std::string> lines = generate(parameters());
  expectConsistentSpedFile(lines);
  expectI155Identity(lines);
}

// Checks that progress reports the record codes being written and that the message callback runs
// at least once per report.
TEST_F(EcdTest, ProgressNamesTheRecordsAndLetsMessagesRun) {
  EcdParameters p = parameters();
  std::vector<std::string> reported;
  int breaks = 0;
  // Only the record code is kept; the numeric argument is ignored.
  p.progress.report = [&](std::string_view code, std::int64_t) { reported.emplace_back(code); };
  // Counts how often the run lets pending messages be processed.
  p.progress.processMessages = [&] { ++breaks; };
  generate(p);
  // A superset: other codes and repeated reports are allowed, and order does not matter.
  EXPECT_THAT(reported, ::testing::IsSupersetOf({"ECD", "0000", "I050", "I155", "I250", "9001"}));
  // There must be at least as many message breaks as reports.
  EXPECT_GE(breaks, static_cast<int>(reported.size()));
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
