// The run's checks before writing, its value lists, its failures and its files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <system_error>
#include <string>
#include <vector>

#include "sped/OutputFiles.h"
#include "sped/ecd/tests/EcdFixture.h"
#include "sped/ecd/tests/SpedLineChecks.h"

namespace apuracao::sped::ecd::testing {
namespace {

using ::testing::ElementsAre;

// One pre-run check: change alters the parameters or the database. The run must then stop with
// this text, this kind and this input, the last pointing to the field the message is about.
struct StopCase {
  const char* name;
  std::function<void(EcdParameters&)> change;
  const char* message;
  MessageKind kind;
  EcdInput input;
};

// Shared by every case where the ticked boxes do not fit the company's form of bookkeeping.
constexpr const char* kNatureNotAllowed =
    "A Natureza do Livro marcada não é permitida para a forma de escrituração da empresa!";
constexpr const char* kOrder = "O campo Ordem deve ser um número inteiro de 1 a 2147483647!";

// This is a std::string at namespace scope, so the c_str() pointers held in the cases stay valid
// for the whole test.
const std::string kCutOff =
    "Período não permitido nesta versão. Para datas até 31/12/2013 utilizar a versão anterior específica para o "
    "período!";

// The cut-off check runs before the empty-date checks: an empty date yields the cut-off warning
// rather than a missing-date error. Only the reversed dates point to InitialDate.
TEST_F(EcdTest, ChecksStopTheRunWithTheirMessageAndWriteNothing) {
  const std::vector<StopCase> cases = {
      {"period starting 31/12/2013", [](EcdParameters& p) { p.initialDate = db::Date(2013, 12, 31); },
       kCutOff.c_str(), MessageKind::Warning, EcdInput::None},
      {"final date before 2014", [](EcdParameters& p) { p.finalDate = db::Date(2013, 12, 31); }, kCutOff.c_str(),
       MessageKind::Warning, EcdInput::None},
      // The cut-off comes before the empty-date checks.
      {"empty initial date", [](EcdParameters& p) { p.initialDate.reset(); }, kCutOff.c_str(), MessageKind::Warning,
       EcdInput::None},
      {"empty final date", [](EcdParameters& p) { p.finalDate.reset(); }, kCutOff.c_str(), MessageKind::Warning, EcdInput::None},
      {"initial after final", [](EcdParameters& p) { p.initialDate = db::Date(2024, 3, 1); },
       "A Data Final deverá ser maior que a Data Inicial!", MessageKind::Error, EcdInput::InitialDate},
      {"branch not registered", [](EcdParameters& p) { p.branchLines = {"0", "7"}; },
       "Filial (7) não cadastrada para empresa informada!", MessageKind::Error, EcdInput::Branches},
      {"order number empty", [](EcdParameters& p) { p.orderNumber = ""; }, "É necessário preencher o campo Ordem!",
       MessageKind::Error, EcdInput::OrderNumber},
      {"target empty", [](EcdParameters& p) { p.targetPath = ""; },
       "É necessário informar o Caminho onde o Arquivo será gerado!", MessageKind::Error, EcdInput::Target},
      {"summarised book without nature", [this](EcdParameters&) {
         sql("UPDATE EMPRESA SET FORMA_ESCRITURACAO_SPED = 'R' WHERE CODIGO_EMPRESA = 1");
       }, "É necessário selecionar a Natureza do Livro!", MessageKind::Error, EcdInput::BookNatures},
      {"auxiliary ledger with a box of 1 to 10 only", [this](EcdParameters& p) {
         sql("UPDATE EMPRESA SET FORMA_ESCRITURACAO_SPED = 'Z' WHERE CODIGO_EMPRESA = 1");
         // bookNatures[i] is box i+1. Index 0 is box 1, which the auxiliary ledger ('Z') refuses;
         // the ledger accepts only box 12 (index 11).
         p.bookNatures[0] = true;
       }, kNatureNotAllowed, MessageKind::Error, EcdInput::BookNatures},
      // The window's rules for the boxes hold for every caller.
      {"summarised book with box 11", [this](EcdParameters& p) {
         sql("UPDATE EMPRESA SET FORMA_ESCRITURACAO_SPED = 'R' WHERE CODIGO_EMPRESA = 1");
         // Box 1 with box 11 is refused on the summarised book; box 11 is accepted only on the
         // auxiliary journal, as the AuxiliaryJournalWritesNoHash test shows.
         p.bookNatures[0] = p.bookNatures[10] = true;
       }, kNatureNotAllowed, MessageKind::Error, EcdInput::BookNatures},
      {"auxiliary journal with boxes 11 and 12", [this](EcdParameters& p) {
         sql("UPDATE EMPRESA SET FORMA_ESCRITURACAO_SPED = 'A' WHERE CODIGO_EMPRESA = 1");
         p.bookNatures[10] = p.bookNatures[11] = true;
       }, kNatureNotAllowed, MessageKind::Error, EcdInput::BookNatures},
      {"general journal with a box", [](EcdParameters& p) { p.bookNatures[1] = true; }, kNatureNotAllowed,
       MessageKind::Error, EcdInput::BookNatures},
      // NUM_ORD is a whole number from 1.
      {"order number with a comma", [](EcdParameters& p) { p.orderNumber = "1,5"; }, kOrder, MessageKind::Error,
       EcdInput::OrderNumber},
      {"order number 0", [](EcdParameters& p) { p.orderNumber = "0"; }, kOrder, MessageKind::Error,
       EcdInput::OrderNumber},
      {"order number -1", [](EcdParameters& p) { p.orderNumber = "-1"; }, kOrder, MessageKind::Error,
       EcdInput::OrderNumber},
      {"order number too long", [](EcdParameters& p) { p.orderNumber = "99999999999999999999999999"; }, kOrder,
       MessageKind::Error, EcdInput::OrderNumber},
      {"order number 1A", [](EcdParameters& p) { p.orderNumber = "1A"; }, kOrder, MessageKind::Error,
       EcdInput::OrderNumber},
      {"company that does not exist", [](EcdParameters& p) {
         // The branch lines are cleared so that the missing company is what the check reports.
         p.company = 77;
         p.branchLines.clear();
       }, "Empresa 77 não cadastrada!",
       MessageKind::Error, EcdInput::None},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the general journal ('G'), so a form of bookkeeping set by an earlier
    // case's lambda does not reach the next case.
    sql("UPDATE EMPRESA SET FORMA_ESCRITURACAO_SPED = 'G' WHERE CODIGO_EMPRESA = 1");
    EcdParameters p = parameters();
    c.change(p);
    const EcdResult result = run(p);
    EXPECT_EQ(result.outcome, EcdOutcome::Stopped);
    EXPECT_EQ(result.message.text, c.message);
    EXPECT_EQ(result.message.kind, c.kind);
    EXPECT_EQ(result.message.input, c.input);
    // A stopped run must leave the output folder empty.
    EXPECT_TRUE(folder.files().empty());
  }
}

TEST_F(EcdTest, EqualDatesAreAccepted) {
  EcdParameters p = parameters();
  // Equal dates are accepted; the single day appears as both I150 dates, 20022024.
  p.initialDate = p.finalDate = db::Date(2024, 2, 20);
  const std::vector<std::string> lines = generate(p);
  EXPECT_THAT(lines, ::testing::Contains("|I150|20022024|20022024|"));
  expectConsistentSpedFile(lines);
}

TEST_F(EcdTest, BranchMemoFillsValueListThree) {
  EcdParameters p = parameters();
  // "0" and "2" give value list 3 the entries 0 and 5, while the blank line adds nothing.
  p.branchLines = {"0", "   ", "2"};  // a line of blanks is skipped
  // With no order number the run stops after building the value lists, so the list can be read
  // with no file written.
  p.orderNumber = "";                  // stops after the lists are built
  ASSERT_EQ(run(p).outcome, EcdOutcome::Stopped);
  EXPECT_THAT(valueList(3), ElementsAre(0, 5));

  // An empty memo keeps what the list held.
  sql("DELETE FROM CLAUSULA_IN WHERE CHAVE = 3; INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (3, 42);");
  p.branchLines = {};
  ASSERT_EQ(run(p).outcome, EcdOutcome::Stopped);
  EXPECT_THAT(valueList(3), ElementsAre(42));
}

// A branch code that is not a number makes the run fail rather than stop. The error quotes the
// text "x1", and no file is left.
TEST_F(EcdTest, BranchCodeThatIsNotANumberFailsBeforeWriting) {
  EcdParameters p = parameters();
  p.branchLines = {"x1"};
  const EcdResult result = run(p);
  EXPECT_EQ(result.outcome, EcdOutcome::Failed);
  EXPECT_THAT(result.error, ::testing::HasSubstr("x1"));
  EXPECT_TRUE(folder.files().empty());
}

TEST_F(EcdTest, ConsolidatedBookkeepingPutsTheHeadOfficeInValueListFour) {
  EcdParameters p = parameters();
  p.orderNumber = "";
  // A leftover 99 in value list 4 must be gone after the run.
  sql("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (4, 99);");
  ASSERT_EQ(run(p).outcome, EcdOutcome::Stopped);
  EXPECT_TRUE(valueList(4).empty());  // emptied on every run

  sql("UPDATE APURACAO_CONTABIL SET ESCRITURACAO_CONSOLIDADA = 1;"
      "INSERT INTO ECD_EMPRESA_CONSOLIDADA (ID_APURACAO_CONTABIL, CODIGO_EMPRESA) VALUES (1, 3);");
  ASSERT_EQ(run(p).outcome, EcdOutcome::Stopped);
  // With consolidated bookkeeping, value list 4 collects entries for each listed company. Company
  // 3 alone gives just 0; adding company 1 gives 0 and 5.
  EXPECT_THAT(valueList(4), ElementsAre(0));  // company 3 has no branches

  sql("INSERT INTO ECD_EMPRESA_CONSOLIDADA (ID_APURACAO_CONTABIL, CODIGO_EMPRESA) VALUES (1, 1);");
  ASSERT_EQ(run(p).outcome, EcdOutcome::Stopped);
  EXPECT_THAT(valueList(4), ElementsAre(0, 5));
}

TEST_F(EcdTest, ErrorWhileWritingIsWrappedAndLeavesNoTarget) {
  // Renaming the chart's table makes the read fail partway through the run.
  sql("ALTER TABLE CONTA_CONTABIL RENAME TO CONTA_CONTABIL_FORA");  // the chart cannot be read
  const EcdResult result = run(parameters());
  ASSERT_EQ(result.outcome, EcdOutcome::Failed);
  // The fixed Portuguese prefix ends with "\r" before the database's own message. upperName is
  // applied because engines differ in the case they use for table names.
  EXPECT_THAT(result.error, ::testing::StartsWith("Ocorreu um erro tentar gerar o arquivo ECD. Segue abaixo o erro "
                                                  "retornado.\r"));
  EXPECT_THAT(db::upperName(result.error), ::testing::HasSubstr("CONTA_CONTABIL"));  // as the engine spells it
  EXPECT_TRUE(folder.files().empty());  // no half-written working file either
}

TEST_F(EcdTest, WorkingFileThatCannotBeCreatedIsAWrappedError) {
  EcdParameters p = parameters();
  // The folder "missing" does not exist, so the working file, whose name ends "_BKP.txt", cannot
  // be created, and the error names it.
  p.targetPath = (folder / "missing" / "ECD.txt").string();
  const EcdResult result = run(p);
  ASSERT_EQ(result.outcome, EcdOutcome::Failed);
  EXPECT_THAT(result.error, ::testing::StartsWith("Ocorreu um erro tentar gerar o arquivo ECD."));
  EXPECT_THAT(result.error, ::testing::HasSubstr("_BKP.txt"));
  EXPECT_TRUE(folder.files().empty());
}

// With an upper-case ".TXT" target the run still completes, and afterwards only the target remains
// in the folder.
TEST_F(EcdTest, TargetWithoutLowerCaseTxtGetsItsOwnWorkingName) {
  EcdParameters p = parameters();
  p.targetPath = (folder / "ECD.TXT").string();
  const EcdResult result = run(p);
  ASSERT_EQ(result.outcome, EcdOutcome::Completed) << result.error;
  EXPECT_EQ(folder.files(), std::set<std::string>{"ECD.TXT"});
  expectConsistentSpedFile(readSpedLines(result.file));
}

TEST_F(EcdTest, ReplacesAnOlderFileOfTheSameName) {
  { std::ofstream(folder / "ECD.txt") << "old"; }
  const std::vector<std::string> lines = generate(parameters());
  EXPECT_EQ(lines.front().substr(0, 6), "|0000|");
  EXPECT_EQ(folder.files(), std::set<std::string>{"ECD.txt"});
}

TEST_F(EcdTest, FailedSubstitutionKeepsTheWorkingFileWithTheNumbersToPutInByHand) {
  // The system refuses the rename over the target.
  struct RefusedRename final : OutputFiles {
    void replace(const std::filesystem::path&, const std::filesystem::path& to) const override {
      throw std::system_error(EXDEV, std::generic_category(), to.string());
    }
  } files;
  EcdParameters p = parameters();
  // p.files points to the local files object, which lives until the end of the test, past the run.
  p.files = &files;
  const EcdResult result = run(p);
  // The run still completes, but countsFilledIn is false and result.file is the "_BKP.txt" working
  // file, the only file left.
  ASSERT_EQ(result.outcome, EcdOutcome::Completed) << result.error;
  EXPECT_FALSE(result.countsFilledIn);
  EXPECT_THAT(result.file.filename().string(), ::testing::EndsWith("_BKP.txt"));
  EXPECT_EQ(folder.files(), std::set<std::string>{result.file.filename().string()});
  // The message gives each QTD_LIN_ placeholder with the count to type in: 105, 105, 51 and 29 for
  // I030, J900, I990 and 9900.
  EXPECT_THAT(result.message.text,
              ::testing::StartsWith("Erro ao Substituir totalizadores do arquivo, devido ao tamanho do mesmo. \r"
                                    "Substitua manualmente as palavras \"QTD_LIN_I030\"  por 105\r, \"QTD_LIN_J900\" "
                                    "por 105\r, \"QTD_LIN_I990\" por 51\r, \"QTD_LIN_9900\" por 29\r"));
  // The system's reason, naming the file.
  EXPECT_THAT(result.message.text, ::testing::HasSubstr("ECD.txt"));
  EXPECT_THAT(result.message.text, ::testing::HasSubstr(std::strerror(EXDEV)));
  // The working file keeps the placeholders unreplaced, as the message says.
  EXPECT_THAT(readSpedLines(result.file), ::testing::Contains("|I990|QTD_LIN_I990|"));
  EXPECT_THAT(readSpedLines(result.file), ::testing::Contains(::testing::HasSubstr("|QTD_LIN_J900|")));
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
