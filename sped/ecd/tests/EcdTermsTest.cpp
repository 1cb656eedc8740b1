// The terms and signatories of block J: the verification-term document of a
// substitute bookkeeping (J801) spanning physical lines while counting as one
// record, the document's encodings and line breaks, and the signatories (J930,
// J932).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "sped/ecd/VerificationTermDocument.h"
#include "sped/ecd/tests/EcdFixture.h"
#include "sped/ecd/tests/SpedLineChecks.h"

namespace apuracao::sped::ecd::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(VerificationTermDocument, EncodingsAndLineBreaks) {
  const struct {
    std::string stored;
    std::string text;
  } cases[] = {
      {"", ""},
      {"a\nb", "a\r\nb"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\rb\n\n", "a\r\nb\r\n\r\n"},
      {"verifica\xE7\xE3o \x80", "verificação €"},          // Windows-1252 without a mark
      {"\xEF\xBB\xBFverifica\xC3\xA7\xC3\xA3o\n", "verificação\r\n"},  // UTF-8 mark
      {std::string("\xFF\xFE\xE7\x00\n\x00\xAC\x20", 8), "ç\r\n€"},   // UTF-16 LE mark
      {std::string("\xFE\xFF\x00\xE7\x00\r\x00\n", 8), "ç\r\n"},      // UTF-16 BE mark
  };
  for (const auto& [stored, text] : cases) EXPECT_EQ(verificationTermText(stored), text) << stored;
}

class EcdTermsTest : public EcdTest {
 protected:
  void SetUp() override {
    EcdTest::SetUp();
    sql("UPDATE APURACAO_CONTABIL SET"
        " ECF_CONTADOR_NOME = 'Carlos Contador', ECF_CONTADOR_CNPJ_CPF = '11122233344', ECF_CONTADOR_COD_QUALIF = 900,"
        " ECF_CONTADOR_CRC = 'SP123456', ECF_CONTADOR_EMAIL = 'carlos@exemplo.com.br', ECF_CONTADOR_FONE = '1133334444',"
        " ECF_CONTADOR_CRC_UF = 'SP', ECF_CONTADOR_CRC_DATA = '2010-03-01', ECF_CONTADOR_RESP_LEGAL = 'N',"
        " ID_ECF_COD_QUALIFICACAO = 900,"
        " ECF_PROCURADOR_NOME = 'Ana Procuradora', ECF_PROCURADOR_CNPJ_CPF = '55566677788',"
        " ECF_PROCURADOR_COD_QUALIF = 309, ECF_PROCURADOR_EMAIL = 'ana@exemplo.com.br',"
        " ECF_PROCURADOR_FONE = '1155556666', ECF_PROCURADOR_RESP_LEGAL = 'S', ID_ECF_PROC_COD_QUALIFICACAO = 309,"
        " ECD_RESP_TERMO_NOME = 'Rita Auditora', ECD_RESP_TERMO_CNPJ_CPF = '99988877766',"
        " ECD_RESP_TERMO_COD_QUALIF = '910', ECD_RESP_TERMO_CRC = 'SP654321',"
        " ECD_RESP_TERMO_EMAIL = 'rita@exemplo.com.br', ECD_RESP_TERMO_FONE = '1177778888',"
        " ECD_RESP_TERMO_CRC_UF = 'SP', ECD_RESP_TERMO_CRC_DATA = '2015-06-01', ID_ECD_RESP_TERMO_COD_QUALIF = 910"
        " WHERE ID_APURACAO_CONTABIL = 1");
  }

  // A substitute bookkeeping with its stored document (bound: the engines spell a blob literal differently).
  void substitute(std::string_view document) {
    db::Query update(connection,
                     "UPDATE APURACAO_CONTABIL SET ECD_FINALIDADE_ESCRITURACAO = 1,"
                     " ECD_HASH_ESCRITU_SUBSTITUIDA = 'ABC123', ECD_NOME_ARQUIVO_RTF = 'C:\\Termos\\termo.rtf',"
                     " CODIGO_MOTIVO_SUBSTITUICAO = '001', ECD_ARQUIVO_RTF = :documento"
                     " WHERE ID_APURACAO_CONTABIL = 1");
    update.setParam("documento", db::Blob{{document.begin(), document.end()}});
    update.execute();
  }

  static constexpr const char* kAccountant =
      "|J930|Carlos Contador|11122233344|Contador/Contabilista|900|SP123456|carlos@exemplo.com.br|1133334444|SP|"
      "SP/2010/SP123456|01032010|N|";
  static constexpr const char* kAttorney =
      "|J930|Ana Procuradora|55566677788|Procurador|309||ana@exemplo.com.br|1155556666||||S|";
};

TEST_F(EcdTermsTest, DocumentSpansPhysicalLinesAndCountsAsOneRecord) {
  // "{\rtf1 Termo de verificação" CR LF "Segunda linha" LF "}", Windows-1252, no break at the end.
  substitute("{\\rtf1 Termo de verifica\xE7\xE3o\r\nSegunda linha\n}");
  const std::vector<std::string> physical = generate(parameters());
  const std::vector<std::string> records = spedRecords(physical);
  ASSERT_EQ(physical.size(), records.size() + 2);

  EXPECT_THAT(recordsOf(physical, "J801"), ElementsAre("|J801|001|termo.rtf|001||{\\rtf1 Termo de verificação"));
  const auto j801 = std::find(physical.begin(), physical.end(), recordsOf(physical, "J801").front());
  EXPECT_EQ(*(j801 + 1), "Segunda linha");
  EXPECT_EQ(*(j801 + 2), "}|J801FIM|");
  // J900 was found among the physical lines, and counts records, not lines.
  EXPECT_THAT(recordsOf(records, "J900"),
              ElementsAre("|J900|TERMO DE ENCERRAMENTO|1|LIVRO DIÁRIO|Empresa Teste Ltda|" +
                          std::to_string(records.size()) + "|01012024|29022024|"));
  EXPECT_THAT(recordsOf(records, "9900"), ::testing::Contains("|9900|J801|1|"));
  expectConsistentSpedFile(records);
}

TEST_F(EcdTermsTest, DocumentEndingWithALineBreakPutsItsEndMarkOnALineOfItsOwn) {
  substitute("Termo\n");
  const std::vector<std::string> physical = generate(parameters());
  const auto j801 = std::find(physical.begin(), physical.end(), "|J801|001|termo.rtf|001||Termo");
  ASSERT_NE(j801, physical.end());
  EXPECT_EQ(*(j801 + 1), "|J801FIM|");
  expectConsistentSpedFile(spedRecords(physical));
}

TEST_F(EcdTermsTest, SubstituteBookkeepingAddsTheTermSignerToJ930AndJ932) {
  substitute("Termo");
  const std::vector<std::string> records = spedRecords(generate(parameters()));
  const std::string signer =
      "Rita Auditora|99988877766|Contador/Contabilista Responsável Pelo Termo de Verificação para Fins de "
      "Substituição da ECD|910|SP654321|rita@exemplo.com.br|1177778888|SP|";
  EXPECT_THAT(recordsOf(records, "J930"),
              ElementsAre(kAttorney, kAccountant, "|J930|" + signer + "SP/2015/SP654321|01062015|N|"));
  EXPECT_THAT(recordsOf(records, "J932"), ElementsAre("|J932|" + signer + "SP2015SP654321|01062015|"));
  EXPECT_EQ(fieldsOf(records.front()).at(13), "1");       // 0000 IND_FIN_ESC
  EXPECT_EQ(fieldsOf(records.front()).at(14), "ABC123");  // and the hash of the file it replaces
}

TEST_F(EcdTermsTest, OriginalBookkeepingHasNoDocumentAndNoTermSigner) {
  const std::vector<std::string> records = spedRecords(generate(parameters()));
  EXPECT_THAT(recordsOf(records, "J801"), IsEmpty());
  EXPECT_THAT(recordsOf(records, "J930"), ElementsAre(kAttorney, kAccountant));
  EXPECT_THAT(recordsOf(records, "J932"), IsEmpty());
}

// COD_ASSIN is a three-character code of the qualification table: a signatory
// of code 001 read from a number column is still written "001".
TEST_F(EcdTermsTest, QualificationCodesKeepTheirThreeCharacters) {
  sql("UPDATE APURACAO_CONTABIL SET ECF_PROCURADOR_COD_QUALIF = 1 WHERE ID_APURACAO_CONTABIL = 1");
  const std::vector<std::string> j930 = recordsOf(spedRecords(generate(parameters())), "J930");
  ASSERT_EQ(j930.size(), 2U);
  EXPECT_EQ(fieldsOf(j930[0]).at(4), "001");  // the attorney
  EXPECT_EQ(fieldsOf(j930[1]).at(4), "900");
}

}  // namespace
}  // namespace apuracao::sped::ecd::testing
