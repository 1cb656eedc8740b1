// The earlier ECD layouts on the small fixture company, made a substitute,
// consolidated bookkeeping with a late entry and two signatories: the records
// and fields each layout writes differently from 9.00, as one table across the
// layouts; the whole-file rules in every layout; the period cut-off, layout
// 1.00's accountant check and unwrapped errors; and every file step failing in
// turn without damage to the previous target, whatever the layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "sped/ecd/tests/EcdFixture.h"
#include "sped/ecd/tests/SpedLineChecks.h"
#include "sped/testing/CountdownFiles.h"
#include "sped/tests/SpedTestFiles.h"

namespace apuracao::sped::ecd::testing {
namespace {

using sped::testing::Countdown;
using sped::testing::CountdownFiles;
using sped::testing::readBytes;
using sped::testing::writeBytes;

// The eight layouts, oldest first. A layout's index here is also its index into each Case's line
// array, so this order must match the columns of the table below.
constexpr std::array<const char*, 8> kVersions = {"1.00", "3.00", "4.00", "5.00", "6.00", "7.00", "8.00", "9.00"};

// Adds rows to the shared company so that every record whose layout rules differ actually shows
// up: a late 2023 entry, both signatories, a consolidated bookkeeping and a substitute
// bookkeeping.
class EcdEarlierLayouts : public EcdTest {
 protected:
  // The base SetUp must run first, because the statements below reference rows it inserts:
  // assessment 1, accounts 3 and 7, and history 1.
  void SetUp() override {
    EcdTest::SetUp();
    // A late entry of 2023, the accountant and the term's signer, and a consolidated bookkeeping.
    sql("INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ID_HISTORICO, DOCUMENTO)"
        " VALUES (6, 1, '2023-06-30', 1, 'NF0');"
        "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
        " ID_FILIAL, TIPO, VALOR) VALUES (11, 6, 3, 0, 'D', 50), (12, 6, 7, 0, 'C', 50);"
        "INSERT INTO LANCAMENTO_EXTEMPORANEO (ID_APURACAO_CONTABIL, ID_LANCAMENTO_CONTABIL, MOTIVO)"
        " VALUES (1, 6, 'Nota recebida com atraso');"
        "UPDATE APURACAO_CONTABIL SET ESCRITURACAO_CONSOLIDADA = 1,"
        " ECF_CONTADOR_NOME = 'Carlos Contador', ECF_CONTADOR_CNPJ_CPF = '11122233344', ECF_CONTADOR_COD_QUALIF = 900,"
        " ECF_CONTADOR_CRC = 'SP123456', ECF_CONTADOR_EMAIL = 'carlos@exemplo.com.br', ECF_CONTADOR_FONE = '1133334444',"
        " ECF_CONTADOR_CRC_UF = 'SP', ECF_CONTADOR_CRC_DATA = '2010-03-01', ECF_CONTADOR_RESP_LEGAL = 'N',"
        " ID_ECF_COD_QUALIFICACAO = 900,"
        " ECD_RESP_TERMO_NOME = 'Rita Auditora', ECD_RESP_TERMO_CNPJ_CPF = '99988877766',"
        " ECD_RESP_TERMO_COD_QUALIF = '910', ECD_RESP_TERMO_CRC = 'SP654321',"
        " ECD_RESP_TERMO_CRC_UF = 'SP', ECD_RESP_TERMO_CRC_DATA = '2015-06-01', ID_ECD_RESP_TERMO_COD_QUALIF = 910"
        " WHERE ID_APURACAO_CONTABIL = 1");
    // A substitute bookkeeping with its verification term (bound: the engines spell a blob literal differently).
    db::Query update(connection,
                     "UPDATE APURACAO_CONTABIL SET ECD_FINALIDADE_ESCRITURACAO = 1,"
                     " ECD_HASH_ESCRITU_SUBSTITUIDA = 'ABC123', ECD_NOME_ARQUIVO_RTF = 'C:\\Termos\\termo.rtf',"
                     " CODIGO_MOTIVO_SUBSTITUICAO = '001', ECD_ARQUIVO_RTF = :documento"
                     " WHERE ID_APURACAO_CONTABIL = 1");
    // The term's text. Its bytes are stored as the blob and come back verbatim inside the J801
    // lines that the table expects from layout 5.00 on.
    const std::string document = "{\\rtf1 Termo}";
    // The blob is built from the string's characters, without any terminating byte, so the J801
    // content matches the literal exactly.
    update.setParam("documento", db::Blob{{document.begin(), document.end()}});
    // Until this runs, the bookkeeping is not a substitute. The purpose, the ABC123 hash and
    // motive 001 expected in 0000 and J801 all come from this update.
    update.execute();
  }

  // Runs one layout with the fixture parameters and returns the file's records. Failures are
  // recorded with EXPECT rather than ASSERT, so a run that went wrong still returns whatever lines
  // it wrote, or none when no file exists. The table then reports every field that differs instead
  // of stopping at the first.
  std::vector<std::string> generateIn(const char* version) {
    const EcdResult result = runEcd(connection, parameters(), ecdLayout(version));
    // The error and the message text are streamed, so a failed run shows why it stopped.
    EXPECT_EQ(result.outcome, EcdOutcome::Completed) << result.error << result.message.text;
    EXPECT_TRUE(result.countsFilledIn);
    return spedRecords(readSpedLines(result.file));
  }
};

// The first record of `code` holding every one of `keys` as a field; empty when none.
std::string recordWith(const std::vector<std::string>& records, const std::string& code,
                       const std::vector<std::string>& keys) {
  // Only records with the requested code are scanned, in file order, and the first one that
  // qualifies wins.
  for (const std::string& record : recordsOf(records, code)) {
    const std::vector<std::string> fields = fieldsOf(record);
    bool all = true;
    // Each key must equal a whole field, not part of one. For example, the keys {"1.1.02", "200"}
    // pick the 200 debit on Bancos but not the 300,25 credit on the same account. An empty key
    // list leaves `all` true, so the first record of the code is returned, which is how the K001
    // row picks its record.
    for (const std::string& key : keys) all = all && std::ranges::find(fields, key) != fields.end();
    if (all) return record;
  }
  // The empty string stands for "no such record" and matches the empty cells in the table.
  return {};
}

// Where each layout's J100 keeps the level and the values, for the balance check.
J100Fields j100FieldsOf(const EcdLayout& layout) {
  // The branches are checked newest first, so each layout takes the first one it qualifies for.
  // Layouts 7 and later get a value-initialised J100Fields. Layouts 3 to 6 name an opening field,
  // 7. Layout 1.00 has no opening field, because its J100 carries only the closing value.
  if (layout.since(7)) return {};
  if (layout.since(3)) return {.level = 2, .opening = 7, .final = 5};
  return {.level = 2, .opening = std::nullopt, .final = 5};
}

// Generates one file per layout and compares, case by case, the chosen record with that layout's
// cell. On each file it also runs the I030 check and the whole-file checks.
TEST_F(EcdEarlierLayouts, EachLayoutWritesItsOwnFieldsAndRows) {
  // One row of the table: a description shown on failure, the record code, the identifying fields,
  // and the expected line for each of the eight layouts.
  struct Case {
    const char* what;
    std::string code;
    std::vector<std::string> keys;                // fields that pick the record
    std::array<std::string, kVersions.size()> line;  // per layout, oldest first; empty: no such record
  };
  // Only this prefix is compared, since the line count follows it. The ending is checked
  // separately below.
  const std::string i030 = "|I030|TERMO DE ABERTURA|1|LIVRO DIÁRIO|";  // then the count, which the file checks cover
  // The part of 0000 that every layout shares. Later layouts append their own fields after it.
  const std::string opening0000 = "|0000|LECD|01012024|29022024|Empresa Teste Ltda|12345678000195|SP|123456789|3550308|||";
  const std::string j100Bancos = "|J100|1.1.02|3|1|Bancos|100,25|C|";
  const std::string j100Fornecedores = "|J100|2.1.01|3|2|Fornecedores|749,75|C|";
  const std::string j100Bancos9 = "|J100|1.1.02|D|3|1.1|A|Bancos|0|D|100,25|C| |";
  const std::string j150Receitas = "|J150|4.1|2|Receitas|150,5|P|";
  const std::string j150Vendas = "|J150|4.1.01|3|Vendas|150,5|R|";
  const std::string j930 = "|J930|Carlos Contador|11122233344|Contador/Contabilista|900|SP123456|";
  const std::string j930Contact = j930 + "carlos@exemplo.com.br|1133334444|SP|SP/2010/SP123456|01032010|";
  const std::string j801 = "|J801|001|termo.rtf|";
  const std::string j932 =
      "|J932|Rita Auditora|99988877766|Contador/Contabilista Responsável Pelo Termo de Verificação para Fins de "
      "Substituição da ECD|910|SP654321|||SP|SP2015SP654321|01062015|";
  // An empty cell means the layout writes no record of that code holding those keys. For example,
  // the late entry with indicator X only exists from 7.00, so its first five cells are empty.
  const Case cases[] = {
      {"0000: up to IND_SIT_ESP, then the purpose and SCP (NIRE_SUBST in 3 and 4), IDENT_MF, IND_ESC_CONS, the plan",
       "0000",
       {"LECD"},
       {opening0000, opening0000 + "0|1|1|ABC123||0|0||", opening0000 + "0|1|1|ABC123||0|0||N|",
        opening0000 + "0|1|1|ABC123|0|0||N|S|", opening0000 + "0|1|1|ABC123|0|0||N|S|",
        opening0000 + "0|1|1|ABC123|0|0||N|S|", opening0000 + "0|1|1|ABC123|0|0||N|S|0|0||",
        opening0000 + "0|1|1|ABC123|0|0||N|S|0|0||"}},
      {"I010: the layout's own version", "I010", {"G"},
       {"|I010|G|1.00|", "|I010|G|3.00|", "|I010|G|4.00|", "|I010|G|5.00|", "|I010|G|6.00|", "|I010|G|7.00|",
        "|I010|G|8.00|", "|I010|G|9.00|"}},
      {"I051: COD_ENT_REF before layout 8", "I051", {"1.01.01.01.01"},
       {"|I051|1||1.01.01.01.01|", "|I051|1||1.01.01.01.01|", "|I051|1||1.01.01.01.01|", "|I051|1||1.01.01.01.01|",
        "|I051|1||1.01.01.01.01|", "|I051|1||1.01.01.01.01|", "|I051||1.01.01.01.01|", "|I051||1.01.01.01.01|"}},
      {"I075: a history that sends the item's number gives its own code before 9", "I075", {"Transferência"},
       {"|I075|20|Transferência|", "|I075|20|Transferência|", "|I075|20|Transferência|", "|I075|20|Transferência|",
        "|I075|20|Transferência|", "|I075|20|Transferência|", "|I075|20|Transferência|", ""}},
      {"I075: the item's composed history from 9", "I075", {"5"},
       {"", "", "", "", "", "", "", "|I075|5|Transferência TR-1 Entre contas - banco|"}},
      {"I200: no DT_LCTO_EXT before 7", "I200", {"10012024"},
       {"|I200|2|10012024|150,5|N|", "|I200|2|10012024|150,5|N|", "|I200|2|10012024|150,5|N|",
        "|I200|2|10012024|150,5|N|", "|I200|2|10012024|150,5|N|", "|I200|2|10012024|150,5|N||",
        "|I200|2|10012024|150,5|N||", "|I200|2|10012024|150,5|N||"}},
      {"I200: the late entry from 7", "I200", {"X"},
       {"", "", "", "", "", "|I200|6|29022024|50|X|30062023|", "|I200|6|29022024|50|X|30062023|",
        "|I200|6|29022024|50|X|30062023|"}},
      {"I250: the late entry's reason from 7", "I250", {"Nota recebida com atraso"},
       {"", "", "", "", "", "|I250|1.1.01||50|D||10|Nota recebida com atraso||",
        "|I250|1.1.01||50|D||10|Nota recebida com atraso||", "|I250|1.1.01||50|D||10|Nota recebida com atraso||"}},
      {"I250: the history's code, not the item's number, before 9", "I250", {"1.1.02", "200"},
       {"|I250|1.1.02||200|D||20| ||", "|I250|1.1.02||200|D||20| ||", "|I250|1.1.02||200|D||20| ||",
        "|I250|1.1.02||200|D||20| ||", "|I250|1.1.02||200|D||20| ||", "|I250|1.1.02||200|D||20| ||",
        "|I250|1.1.02||200|D||20| ||", "|I250|1.1.02||200|D||5| ||"}},
      {"I250: an entry without history has no code before 9", "I250", {"4.1.01", "D"},
       {"|I250|4.1.01||150,5|D||| ||", "|I250|4.1.01||150,5|D||| ||", "|I250|4.1.01||150,5|D||| ||",
        "|I250|4.1.01||150,5|D||| ||", "|I250|4.1.01||150,5|D||| ||", "|I250|4.1.01||150,5|D||| ||",
        "|I250|4.1.01||150,5|D||| ||", "|I250|4.1.01||150,5|D||9| ||"}},
      {"J100: closing value first and group 1 or 2 before 7, the opening from 3, the note from 6", "J100", {"Bancos"},
       {j100Bancos, j100Bancos + "0|D|", j100Bancos + "0|D|", j100Bancos + "0|D|", j100Bancos + "0|D| |", j100Bancos9,
        j100Bancos9, j100Bancos9}},
      {"J100: liabilities are group 2 before 7", "J100", {"Fornecedores"},
       {j100Fornecedores, j100Fornecedores + "1050|C|", j100Fornecedores + "1050|C|", j100Fornecedores + "1050|C|",
        j100Fornecedores + "1050|C| |", "|J100|2.1.01|D|3|2.1|P|Fornecedores|1050|C|749,75|C| |",
        "|J100|2.1.01|D|3|2.1|P|Fornecedores|1050|C|749,75|C| |",
        "|J100|2.1.01|D|3|2.1|P|Fornecedores|1050|C|749,75|C| |"}},
      // Layout 4 takes the previous value from the closing's own start balance (none here), 5
      // and 6 from the previous closing (none: the value itself), as 8 and 9 do.
      {"J150: a total is positive (P) before 7", "J150", {"Receitas"},
       {j150Receitas, j150Receitas, j150Receitas + "0|P|", j150Receitas + "150,5|P|", j150Receitas + "150,5|P| |",
        "|J150|4.1|T|2|4|Receitas|150,5|C|D| |", "|J150|2|4.1|T|2|4|Receitas|150,5|C|150,5|C|D| |",
        "|J150|2|4.1|T|2|4|Receitas|150,5|C|150,5|C|D| |"}},
      {"J150: a revenue is R before 7, one value in 7", "J150", {"Vendas"},
       {j150Vendas, j150Vendas, j150Vendas + "0|D|", j150Vendas + "150,5|R|", j150Vendas + "150,5|R| |",
        "|J150|4.1.01|D|3|4.1|Vendas|150,5|C|D| |", "|J150|3|4.1.01|D|3|4.1|Vendas|150,5|C|150,5|C|D| |",
        "|J150|3|4.1.01|D|3|4.1|Vendas|150,5|C|150,5|C|D| |"}},
      {"J801: from 5, COD_MOT_SUBS from 7", "J801", {"termo.rtf"},
       {"", "", "", j801 + "|{\\rtf1 Termo}|J801FIM|", j801 + "|{\\rtf1 Termo}|J801FIM|",
        j801 + "001||{\\rtf1 Termo}|J801FIM|", j801 + "001||{\\rtf1 Termo}|J801FIM|",
        j801 + "001||{\\rtf1 Termo}|J801FIM|"}},
      {"J930: five fields in 1, the contact in 3, IND_RESP_LEGAL from 5", "J930", {"Carlos Contador"},
       {j930, j930Contact, j930Contact, j930Contact + "N|", j930Contact + "N|", j930Contact + "N|",
        j930Contact + "N|", j930Contact + "N|"}},
      {"J932: from 7", "J932", {"Rita Auditora"}, {"", "", "", "", "", j932, j932, j932}},
      {"K001: block K from 6", "K001", {}, {"", "", "", "", "|K001|1|", "|K001|1|", "|K001|1|", "|K001|1|"}},
  };
  // v indexes both kVersions and Case::line, which keeps each layout paired with its column.
  for (std::size_t v = 0; v < kVersions.size(); ++v) {
    // Every failure inside this iteration is tagged with the layout being checked.
    SCOPED_TRACE(kVersions[v]);
    const EcdLayout& layout = ecdLayout(kVersions[v]);
    // Every layout writes to the same target path, so each iteration reads the file that its own
    // run has just written.
    const std::vector<std::string> records = generateIn(kVersions[v]);
    // EXPECT keeps comparing after a mismatch, and the case description names the field rule that
    // failed.
    for (const Case& c : cases) EXPECT_EQ(recordWith(records, c.code, c.keys), c.line[v]) << c.what;
    // I030: DT_EX_SOCIAL from 3.
    const std::string opening = recordWith(records, "I030", {"TERMO DE ABERTURA"});
    EXPECT_TRUE(opening.starts_with(i030)) << opening;
    // Exactly one of these two endings holds. From 3.00 the record ends with the city and the
    // period's end, 29022024. Before 3.00 it ends with the 2010-05-10 registration date, written
    // 10052010, then an empty field and the city.
    EXPECT_EQ(opening.ends_with("|São Paulo|29022024|"), layout.since(3)) << opening;
    EXPECT_EQ(opening.ends_with("|10052010||São Paulo|"), !layout.since(3)) << opening;

    // Whatever the layout: the counts, block 9, the closing records and the balances.
    expectConsistentSpedFile(records);
    expectI155Identity(records);
    expectI200MatchesI250(records);
    // J100 keeps the level and the values at different positions per layout, so the balance check
    // gets them from j100FieldsOf.
    expectBalanceSheetsBalance(records, j100FieldsOf(layout));
  }
}

// Runs a December 2013 period in every layout. Only 1.00 completes, and every other layout refuses
// it before writing anything.
TEST_F(EcdEarlierLayouts, OnlyLayout100TakesAPeriodBefore2014) {
  EcdParameters p = parameters();
  p.initialDate = db::Date(2013, 12, 1);
  p.finalDate = db::Date(2013, 12, 31);
  for (const char* version : kVersions) {
    SCOPED_TRACE(version);
    const EcdResult result = runEcd(connection, p, ecdLayout(version));
    // The comparison goes through string_view because version is a const char*. Comparing the
    // pointers directly would not compare the text.
    if (std::string_view(version) == "1.00") {
      EXPECT_EQ(result.outcome, EcdOutcome::Completed) << result.error;
      // The finished 1.00 file is removed, so the empty-folder check still holds for the later
      // layouts. Layout 1.00 comes first in kVersions, so this runs before them.
      std::filesystem::remove(result.file);
      continue;
    }
    // A refusal is a stop with a warning, not a failure. The prefix match allows extra text after
    // the message.
    EXPECT_EQ(result.outcome, EcdOutcome::Stopped);
    EXPECT_EQ(result.message.kind, MessageKind::Warning);
    EXPECT_THAT(result.message.text, ::testing::StartsWith("Período não permitido nesta versão."));
    // A refused period leaves neither a target nor a working file.
    EXPECT_TRUE(folder.files().empty());
  }
}

// A summarised book whose fiscal year has no accountant name. Layout 1.00 refuses it until the
// name is filled in, while 3.00 writes it regardless.
TEST_F(EcdEarlierLayouts, Layout100AsksTheAccountantOfASummarisedBook) {
  // 'R' marks the book as summarised, and the NULL name is what 1.00 asks for.
  sql("UPDATE EMPRESA SET FORMA_ESCRITURACAO_SPED = 'R' WHERE CODIGO_EMPRESA = 1;"
      "UPDATE CONFIGURACAO_EXERCICIO SET CONTADOR_NOME = NULL");
  EcdParameters p = parameters();
  // Extending the end to 2024-12-31 puts the whole 2024-01-01..2024-12-31 fiscal year inside the
  // period.
  p.finalDate = db::Date(2024, 12, 31);  // the fiscal year lies in the period
  p.bookNatures[0] = true;
  const EcdResult refused = runEcd(connection, p, ecdLayout("1.00"));
  EXPECT_EQ(refused.outcome, EcdOutcome::Stopped);
  EXPECT_EQ(refused.message.text,
            "É necessário informar o nome do Contador no Cadastro de Configuração do Exercício Contábil, para a "
            "Empresa1!");
  // The message's value is "1", the same as the company code in the parameters.
  EXPECT_EQ(refused.message.value, "1");
  // The refusal comes before any file is written.
  EXPECT_TRUE(folder.files().empty());
  // The later layouts write the book without the accountant's name.
  EXPECT_EQ(runEcd(connection, p, ecdLayout("3.00")).outcome, EcdOutcome::Completed);
  // With the name, layout 1.00 writes it too.
  sql("UPDATE CONFIGURACAO_EXERCICIO SET CONTADOR_NOME = 'Contador do Ano'");
  // The 1.00 refusal depends only on the missing name: once the name is set, the same parameters
  // complete.
  EXPECT_EQ(runEcd(connection, p, ecdLayout("1.00")).outcome, EcdOutcome::Completed);
}

// Every layout writes a working file that replaces the target only when the
// file is complete; a failure leaves the previous target as it was. Layout
// 1.00 reports the failure with the system's own message.
TEST_F(EcdEarlierLayouts, EveryStepFailsInTurnAndThePreviousTargetStays) {
  // The same target that parameters() writes to.
  const std::filesystem::path target = folder / "ECD.txt";
  for (const char* version : kVersions) {
    const EcdLayout& layout = ecdLayout(version);
    // There is no upper bound. Each round moves the failure one file call later, and the loop ends
    // only when a run makes fewer calls than failAt.
    for (int failAt = 1;; ++failAt) {
      SCOPED_TRACE(std::string(version) + " step " + std::to_string(failAt));
      // The target is reset every round, so a leftover from the previous round cannot pass the
      // check below.
      writeBytes(target, "previous file");
      Countdown countdown{failAt};
      // The file layer shares the countdown. A run that makes fewer than failAt calls never
      // reaches the failing one, which is what the check below relies on.
      const CountdownFiles files(countdown);
      EcdParameters p = parameters();
      // p.files points at `files`, which lives until the end of this iteration and so outlasts
      // runEcd.
      p.files = &files;
      const EcdResult result = runEcd(connection, p, layout);
      // Fewer calls than failAt means every file step succeeded. That round must complete with the
      // counts filled in and leave only the target.
      if (countdown.calls < failAt) {  // nothing failed: the last round
        ASSERT_EQ(result.outcome, EcdOutcome::Completed);
        EXPECT_TRUE(result.countsFilledIn);
        EXPECT_EQ(folder.files(), std::set<std::string>{"ECD.txt"});
        break;
      }
      // Whichever step failed, the target still holds the bytes written at the start of the round.
      EXPECT_EQ(readBytes(target), "previous file");
      // A failed step reports the system's disk-full text. The caption prefix appears exactly when
      // the layout wraps errors. The working file is gone as well.
      if (result.outcome == EcdOutcome::Failed) {
        EXPECT_THAT(result.error, ::testing::HasSubstr("No space left on device"));
        EXPECT_EQ(result.error.starts_with(kWrappedErrorCaption), layout.wrapsErrors) << result.error;
        EXPECT_EQ(folder.files(), std::set<std::string>{"ECD.txt"});
        continue;
      }
      // The counts could not be put in: the working file keeps every placeholder.
      ASSERT_EQ(result.outcome, EcdOutcome::Completed);
      EXPECT_FALSE(result.countsFilledIn);
      // The working file is the one result.file names, and it sits beside the untouched target.
      EXPECT_EQ(folder.files(), (std::set<std::string>{"ECD.txt", result.file.filename().string()}));
      const std::string working = readBytes(result.file);
      for (const char* placeholder : {"|QTD_LIN_I030|", "|QTD_LIN_J900|", "|QTD_LIN_I990|"})
        EXPECT_THAT(working, ::testing::HasSubstr(placeholder));
      // Only some layouts put a placeholder in the 9900 line that counts 9900 itself, as given by
      // placeholderIn9900.
      EXPECT_EQ(working.find("|9900|9900|QTD_LIN_9900|") != std::string::npos, layout.placeholderIn9900);
      // The working file is removed so the next round again starts with the target alone in the
      // folder.
      std::filesystem::remove(result.file);
    }
  }
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
