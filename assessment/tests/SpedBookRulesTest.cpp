// The closing page's rules for the SPED books: which requests are refused with
// which words, storing the generated file and writing the stored copy back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "assessment/GeneratedFileStore.h"
#include "assessment/SpedGenerationRules.h"
#include "assessment/tests/AssessmentFixture.h"
#include "sped/OutputFiles.h"
#include "sped/tests/SpedTestFiles.h"

namespace apuracao::assessment::testing {
namespace {

using sped::testing::readBytes;
using sped::testing::ScratchFolder;
using sped::testing::writeBytes;

// Closing date and user together: with only the date, as in assessment 2, the assessment counts as
// open.
constexpr const char* kClosed = "'2025-03-31', 'KORVA'";

class SpedBookRules : public ::testing::Test {
 protected:
  // Assessment 1 is closed, assessment 2 has one stamp only, and assessment 3 is a closed
  // substitute book without a term file name.
  SpedBookRules() {
    insertAssessment(connection, 1, 1, "DATA_FECHAMENTO, USUARIO_FECHAMENTO", kClosed);
    insertAssessment(connection, 2, 1, "DATA_FECHAMENTO", "'2025-03-31'");  // one stamp only: open
    insertAssessment(connection, 3, 1,
                     "DATA_FECHAMENTO, USUARIO_FECHAMENTO, ECD_FINALIDADE_ESCRITURACAO, ECD_NOME_ARQUIVO_RTF",
                     std::string(kClosed) + ", 1, NULL");
  }
  // Member initializers run before the constructor body, so the connection exists when the body
  // inserts.
  db::Connection connection = assessmentDatabase();
  ScratchFolder folder;
};

TEST_F(SpedBookRules, RefusalsOfTheClosingPage) {
  struct Case {
    const char* name;
    std::optional<Refusal> refusal;
    std::optional<std::string> text;  // none: allowed
    RefusalKind kind = RefusalKind::Information;
    bool aboutPath = false;
  };
  const std::string kOpenEcd = "Operação não permitida! Não existe apuração fechada no período informado.";
  const std::string kPathEcf = "É necessário informar o Caminho! Por favor, verifique!";
  // Every refusal call runs while the vector is built, before the loop. Path checks differ by
  // request: a blank ECD path is refused, an ECF path of spaces passes, and only an empty ECF path
  // is refused.
  const std::vector<Case> cases = {
      {"ECD of a closed assessment", refuseEcdGeneration(connection, 1, "ECD.txt"), std::nullopt},
      {"ECD of an assessment with one closing stamp", refuseEcdGeneration(connection, 2, "ECD.txt"), kOpenEcd},
      {"ECD of an absent assessment", refuseEcdGeneration(connection, 99, "ECD.txt"), kOpenEcd},
      {"ECD path of blanks", refuseEcdGeneration(connection, 1, "  \t "),
       "Operação não permitida! Informar o caminho do arquivo ECD.", RefusalKind::Information, true},
      {"substitute ECD without its term", refuseEcdGeneration(connection, 3, "ECD.txt"),
       "Operação não permitida!\rÉ necessário Informar o Termo de Verificação quando a Finalidade da Escrituração "
       "for Substituta."},
      {"ECF of an open assessment", refuseEcfGeneration(connection, 2, "ECF.txt", 0),
       "A Apuração Contábil precisa estar fechada para gerar o arquivo do SPED ECF!", RefusalKind::Error},
      {"ECF path of blanks passes", refuseEcfGeneration(connection, 1, "   ", 0), std::nullopt},
      {"ECF without a path", refuseEcfGeneration(connection, 1, "", 0), kPathEcf, RefusalKind::Error, true},
      {"ECF without a rectification choice", refuseEcfGeneration(connection, 1, "ECF.txt", std::nullopt),
       "É necessário escolher uma opção para o campo Retificadora! Por favor, verifique!", RefusalKind::Error},
      {"export without a path", refuseExport(connection, 1, ""), kPathEcf, RefusalKind::Error, true},
      {"export of an open assessment: silent", refuseExport(connection, 2, "ECD.txt"), ""},
      {"export of a closed assessment", refuseExport(connection, 1, "ECD.txt"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refusal is expected exactly when a text is given; std::nullopt marks an allowed request.
    ASSERT_EQ(c.refusal.has_value(), c.text.has_value());
    if (!c.refusal) continue;
    EXPECT_EQ(c.refusal->text, *c.text);
    // An empty text is a refusal with no message, so its kind and path flag are not checked.
    if (c.text->empty()) continue;
    EXPECT_EQ(c.refusal->kind, c.kind);
    EXPECT_EQ(c.refusal->aboutPath, c.aboutPath);
  }
}

// A stored file comes back byte for byte: CR LF, Windows-1252 bytes, no line break added.
TEST_F(SpedBookRules, AStoredFileIsExportedAsItWasGenerated) {
  // A byte above 127 and CR LF line ends, so the comparison below shows the bytes are not
  // converted.
  const std::string bytes = "|0000|LECD|Metal\xFArgica|\r\n|9999|2|\r\n";
  writeBytes(folder / "ECD.txt", bytes);
  // GenerationStamps::Set also writes the generation date and the current user for the book.
  storeGeneratedFile(connection, 1, SpedBook::Ecd, folder / "ECD.txt", GenerationStamps::Set);
  EXPECT_EQ(storedValue(connection, 1, "ULTIMA_DATA_GERACAO_ECD").asDate(), db::Date(2025, 6, 10));
  EXPECT_EQ(storedValue(connection, 1, "USUARIO_ECD").asText(), data::UsuarioAtual(connection));
  EXPECT_TRUE(storedValue(connection, 1, "ECF_ARQUIVO_GERADO").isNull());

  writeBytes(folder / "out.txt", "older");
  // std::nullopt means the export went ahead. The older content is replaced whole, and no extra
  // file is left in the folder.
  EXPECT_EQ(exportStoredFile(connection, 1, SpedBook::Ecd, folder / "out.txt", sped::systemFiles()), std::nullopt);
  EXPECT_EQ(readBytes(folder / "out.txt"), bytes);
  EXPECT_THAT(folder.files(), ::testing::UnorderedElementsAre("ECD.txt", "out.txt"));

  // Nothing stored for the ECF: the warning of its book, and no file written.
  const auto refusal = exportStoredFile(connection, 1, SpedBook::Ecf, folder / "ECF.txt", sped::systemFiles());
  // The ECF has no stored copy, so the refusal is a warning naming that book and no file is
  // created.
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->text, "Não foi encontrado o arquivo gerado para a transmissão do SPED ECF!");
  EXPECT_EQ(refusal->kind, RefusalKind::Warning);
  EXPECT_EQ(refusal->caption, "Apuração Contábil");
  EXPECT_FALSE(std::filesystem::exists(folder / "ECF.txt"));
}

TEST_F(SpedBookRules, StoringAMissingFileDoesNothingAndLeaveKeepsTheStamps) {
  writeBytes(folder / "ECF.txt", "first");
  // Called without GenerationStamps, so the ECF user stamp stays null.
  storeGeneratedFile(connection, 1, SpedBook::Ecf, folder / "ECF.txt");
  // A missing source file changes nothing: the copy from the first call stays.
  storeGeneratedFile(connection, 1, SpedBook::Ecf, folder / "gone.txt");
  const db::Blob stored = storedValue(connection, 1, "ECF_ARQUIVO_GERADO").asBlob();
  EXPECT_EQ(std::string(stored.bytes.begin(), stored.bytes.end()), "first");
  EXPECT_TRUE(storedValue(connection, 1, "USUARIO_ECF").isNull());
}

}  // namespace
}  // namespace apuracao::assessment::testing
