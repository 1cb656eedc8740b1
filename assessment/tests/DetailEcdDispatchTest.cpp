// The closing page's "Gerar" of the ECD opens the generator window of the
// layout the database names for the assessment's start date: its class,
// caption and owner, and what it receives from the assessment (company, dates
// and target always; the purpose in 3.00 and 4.00; purpose, SCP indicator,
// SCP code and replaced hash from 5.00). A run in layout 1.00 from the page
// writes its file and stores it in the assessment.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assessment/tests/AssessmentFixture.h"
#include "assessment/tests/TinyCompanyWindows.h"
#include "sped/ecd/window/EcdGeneratorWindow.h"
#include "sped/tests/SpedTestFiles.h"

namespace apuracao::assessment::testing {
namespace {

using sped::testing::ScratchFolder;

// Fixture for the closing page's ECD generation. It creates closed assessments with every field
// the generator windows receive, and gives each test a folder for the target file.
class DetailEcdDispatch : public TinyCompanyWindows {
 protected:
  // A closed substitute assessment of `year` (with its term, so generation is allowed), key 10 + year % 100.
  std::int64_t closedAssessmentOf(int year) {
    // The key is derived from the year: 2016 gives 26. The years 2012 to 2019 give keys 22 to 29,
    // which are distinct and clear of the demo's 1 and 2.
    const std::int64_t id = 10 + year % 100;
    const std::string y = std::to_string(year);
    // DATA_FECHAMENTO makes the assessment closed. The SCP code 'SCP01', the hash 'ab12' and
    // ECF_ECD_TIPO 2 are the values the layouts from 5.00 on are expected to show.
    connection.execute(
        "INSERT INTO APURACAO_CONTABIL (ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL,"
        " DATA_FECHAMENTO, USUARIO_FECHAMENTO, ECF_CONTADOR_NOME, ECF_CONTADOR_CNPJ_CPF, ECF_CONTADOR_COD_QUALIF,"
        " ECF_CONTADOR_CRC, ECF_CONTADOR_CRC_UF, ECF_CONTADOR_CRC_DATA, ECF_CONTADOR_RESP_LEGAL,"
        " ID_ECF_COD_QUALIFICACAO, ECF_IND_ALIQ_CSLL, ECD_FINALIDADE_ESCRITURACAO, ECD_NOME_ARQUIVO_RTF,"
        " ECD_RESP_TERMO_NOME, ECD_RESP_TERMO_COD_QUALIF, ID_ECD_RESP_TERMO_COD_QUALIF, ECD_RESP_TERMO_CRC,"
        " ECD_RESP_TERMO_CRC_UF, ECD_RESP_TERMO_CRC_DATA, CODIGO_MOTIVO_SUBSTITUICAO, ECF_ECD_TIPO, ECF_ECD_COD_SCP,"
        " ECD_HASH_ESCRITU_SUBSTITUIDA) VALUES (" +
        std::to_string(id) + ", 1, '" + y + "-01-01', '" + y + "-12-31', '" + y +
        "-03-31', 'KORVA', 'Carlos Contador', '11122233344', 900, 'SP123456', 'SP', '2010-03-01', 'S', 900, '1',"
        " '1', 'termo.rtf', 'Rita Auditora', '910', 910, 'SP654321', 'SP', '2015-06-01', '001', 2, 'SCP01', 'ab12')");
    return id;
  }

  // Holds the target paths typed into the closing page.
  ScratchFolder folder;
};

TEST_F(DetailEcdDispatch, EachLayoutOpensItsWindowWithWhatItsLayoutReceives) {
  // One row per layout: the year that selects it, the window class the database names, the
  // expected caption, the expected owner, and which hand-over the window is expected to receive.
  const struct {
    int year;
    const char* version;
    const char* windowClass;
    const char* caption;
    bool ownedByTheDetailWindow;
    sped::ecd::EcdHandOver handOver;
  } cases[] = {
      {2012, "1.00", "TF_exportacaoECD", "Escrituração Contábil Digital", true, sped::ecd::EcdHandOver::Basic},
      {2014, "3.00", "TF_ExportacaoECD_30", "Escrituração Contábil Digital Versão 3.0", true,
       sped::ecd::EcdHandOver::WithPurpose},
      {2015, "4.00", "TF_ExportacaoECD_40", "Escrituração Contábil Digital Versão 4.0", true,
       sped::ecd::EcdHandOver::WithPurpose},
      {2016, "5.00", "TF_ExportacaoECD_50", "Escrituração Contábil Digital Versão 5.0", true,
       sped::ecd::EcdHandOver::Assessment},
      {2017, "6.00", "TF_ExportacaoECD_60", "Escrituração Contábil Digital Versão 6.0", false,
       sped::ecd::EcdHandOver::Assessment},
      {2018, "7.00", "TF_ExportacaoECD_70", "Escrituração Contábil Digital Versão 7.0", false,
       sped::ecd::EcdHandOver::Assessment},
      {2019, "8.00", "TF_ExportacaoECD_80", "Escrituração Contábil Digital Versão 8.0", false,
       sped::ecd::EcdHandOver::Assessment},
  };
  // Every assessment is inserted before any window opens. Each one is then reopened by the same
  // key formula used by closedAssessmentOf.
  for (const auto& c : cases) closedAssessmentOf(c.year);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    onAssessment(10 + c.year % 100, [&](TF_ApuracaoContabilDetalhe& f) {
      // Page index 1 of PageControl1 holds the ECD version label, the path and btnGerarECD.
      ASSERT_TRUE(ui::user::choose(f.PageControl1, 1));
      EXPECT_EQ(f.txtVersaoECD.text(), c.version);
      // The target path comes from this page. The generator's own path edit is expected to be
      // disabled.
      ASSERT_TRUE(ui::user::type(f.edtCaminhoECD, (folder / "ECD.txt").string()));
      bool shown = false;
      // The handler is registered under the class the layout names. The shown flag catches a
      // window of another class, which would leave this handler unused.
      host.onModal(c.windowClass, [&](ui::Form& form) {
        shown = true;
        auto& w = static_cast<sped::ecd::EcdGeneratorWindow&>(form);
        EXPECT_EQ(w.caption(), c.caption);
        // Both branches are cast to Component* so the conditional has one type. Layouts up to 5.00
        // are owned by the detail window, and those from 6.00 on by the application.
        EXPECT_EQ(w.owner(), c.ownedByTheDetailWindow ? static_cast<ui::Component*>(&f) : &app);
        EXPECT_EQ(w.layout().handOver, c.handOver);
        EXPECT_EQ(w.chosenCompany(), 1);
        EXPECT_EQ(w.cxDateEdit1.date(), db::Date(c.year, 1, 1));
        EXPECT_FALSE(w.EditCaminho.enabled());
        // Every hand-over except Basic sets the purpose to item 1. Only the Assessment hand-over,
        // from 5.00 on, locks the purpose list and fills in the type indicator, the SCP code and
        // the hash.
        const bool purpose = c.handOver != sped::ecd::EcdHandOver::Basic;
        const bool assessment = c.handOver == sped::ecd::EcdHandOver::Assessment;
        EXPECT_EQ(w.rdgFinalidade.itemIndex(), purpose ? 1 : 0);
        EXPECT_EQ(ui::user::canReach(w.rdgFinalidade), !assessment);
        EXPECT_EQ(w.CB_IndicadorTipoECD.itemIndex(), assessment ? 2 : 0);
        EXPECT_EQ(w.EdCodigoSCP.text(), assessment ? "SCP01" : "");
        EXPECT_EQ(w.edtHash.text(), assessment ? "ab12" : "");
        // Leaving through B_Sair closes the generator without producing a file.
        ASSERT_TRUE(ui::user::click(w.B_Sair));
      });
      ASSERT_TRUE(ui::user::click(f.btnGerarECD));
      EXPECT_TRUE(shown);
      leaveWithoutSaving(f);
    });
  }
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(DetailEcdDispatch, ALayout100RunFromThePageStoresItsFile) {
  // The 2012 assessment selects layout 1.00 and its window class, TF_exportacaoECD.
  const std::int64_t id = closedAssessmentOf(2012);
  const std::filesystem::path target = folder / "ECD.txt";
  onAssessment(id, [&](TF_ApuracaoContabilDetalhe& f) {
    ASSERT_TRUE(ui::user::choose(f.PageControl1, 1));
    ASSERT_TRUE(ui::user::type(f.edtCaminhoECD, target.string()));
    host.onModal("TF_exportacaoECD", [&](ui::Form& form) {
      auto& w = static_cast<sped::ecd::EcdGeneratorWindow&>(form);
      ASSERT_TRUE(ui::user::type(w.Edit2, "1"));
      // The completion message is answered before the run starts, because it appears while
      // B_Visualiza's click is still running.
      host.answer("Processamento Concluído!", ui::ModalResult::Ok);
      ASSERT_TRUE(ui::user::click(w.B_Visualiza));
      ASSERT_TRUE(ui::user::click(w.B_Sair));
    });
    ASSERT_TRUE(ui::user::click(f.btnGerarECD));
    leaveWithoutSaving(f);
  });
  EXPECT_TRUE(failures.empty()) << failures.front();
  const std::string bytes = sped::testing::readBytes(target);
  // The file opens with the 0000 record of type LECD, with the assessment's dates written as
  // DDMMYYYY. Records end in CRLF, and I010 carries layout 1.00.
  EXPECT_TRUE(bytes.starts_with("|0000|LECD|01012012|31122012|")) << bytes.substr(0, 60);
  EXPECT_NE(bytes.find("\r\n|I010|G|1.00|\r\n"), std::string::npos);
  // The generated file is stored byte for byte in ECD_ARQUIVO_GERADO, although the detail window
  // was left without saving.
  const db::Value stored = storedValue(connection, id, "ECD_ARQUIVO_GERADO");
  ASSERT_FALSE(stored.isNull());
  EXPECT_EQ(std::string(stored.asBlob().bytes.begin(), stored.asBlob().bytes.end()), bytes);
  EXPECT_TRUE(host.unused().empty());
}

}  // namespace
}  // namespace apuracao::assessment::testing
