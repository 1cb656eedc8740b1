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

TEST_F(EcdTest, FixtureCompanyFileLineByLine) {
  const std::vector<std::string> expected = {
      "|0000|LECD|01012024|29022024|Empresa Teste Ltda|12345678000195|SP|123456789|3550308|| |0|1|0||0|0||N|N|0|0||",
      "|0001|0|",
      "|0007|SP|123456789|",
      "|0007|SP|987654321|",
      "|0990|5|",
      "|I001|0|",
      "|I010|G|9.00|",
      "|I030|TERMO DE ABERTURA|1|LIVRO DIÁRIO|82|Empresa Teste Ltda|35212345678|12345678000195|10052010||São Paulo|"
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
      "|I200|2|10012024|150,5|N| |",
      "|I250|1.1.01|10|150,5|D||10| ||",
      "|I250|4.1.01||150,5|C||10| ||",
      "|I200|3|05022024|200|N| |",
      "|I250|1.1.02||200|D||5| ||",
      "|I250|1.1.01||200|C||6| ||",
      "|I200|4|20022024|300,25|N| |",
      "|I250|2.1.01||300,25|D||10| ||",
      "|I250|1.1.02||300,25|C||10| ||",
      "|I200|5|29022024|150,5|E| |",
      "|I250|4.1.01||150,5|D||9| ||",
      "|I250|3.1.01||150,5|C||10| ||",
      "|I350|29022024|",
      "|I355|4.1.01||150,5|C|",
      "|I990|51|",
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
      "|9900|9001|1|",
      "|9900|9900|23|",
      "|9900|9990|1|",
      "|9900|9999|1|",
      "|9990|26|",
      "|9999|82|",
  };
  const EcdResult result = run(parameters());
  ASSERT_EQ(result.outcome, EcdOutcome::Completed) << result.error;
  EXPECT_EQ(result.message.text, "Processamento Concluído!");
  EXPECT_EQ(result.message.kind, MessageKind::Information);
  EXPECT_EQ(result.file, folder / "ECD.txt");
  EXPECT_EQ(readSpedLines(result.file), expected);
  EXPECT_EQ(result.counts.totalLines, 82);
  EXPECT_EQ(result.counts.blockILines, 51);
  EXPECT_EQ(result.counts.lines9900, 23);
  // Only the target is left: no working file, no temporary file.
  EXPECT_EQ(folder.files(), std::set<std::string>{"ECD.txt"});
}

TEST_F(EcdTest, EveryFileKeepsItsCountsAndBalances) {
  const std::vector<std::string> lines = generate(parameters());
  expectConsistentSpedFile(lines);
  expectI155Identity(lines);
}

TEST_F(EcdTest, ProgressNamesTheRecordsAndLetsMessagesRun) {
  EcdParameters p = parameters();
  std::vector<std::string> reported;
  int breaks = 0;
  p.progress.report = [&](std::string_view code, std::int64_t) { reported.emplace_back(code); };
  p.progress.processMessages = [&] { ++breaks; };
  generate(p);
  EXPECT_THAT(reported, ::testing::IsSupersetOf({"ECD", "0000", "I050", "I155", "I250", "9001"}));
  EXPECT_GE(breaks, static_cast<int>(reported.size()));
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
