// The ECF of the demo's closed year through the module's real windows: the
// assessment of 2024 opened from the list, its "Fechamento" page, the ECF
// generated with "Gerar" (the progress window comes and goes, the success
// message shows) and the stored copy exported with "Exportar". The generated
// and the exported files are the same bytes, and the assessment holds the
// copy and who generated it. Screenshots of the progress window, the message
// and the page stay in the temporary folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <vector>

#include "host/quilvane-host/ErpSession.h"
#include "host/quilvane-host/ModuleLibrary.h"
#include "host/quilvane-host/tests/RunHelpers.h"
#include "host/quilvane-host/tests/WindowsShown.h"

namespace host = apuracao::host;
using namespace apuracao::host::testing;  // NOLINT: the run helpers read as the user's actions

namespace {

class EcfGenerationRunTest : public RunFolders {
 protected:
  EcfGenerationRunTest() : RunFolders("ecf") {}
};

}  // namespace

TEST_F(EcfGenerationRunTest, TheEcfOfTheClosedYearIsGeneratedAndExportedThroughTheWindows) {
  const host::ErpSession session = host::ErpSession::open({.database = database(), .user = "KORVA"}, {});
  const std::filesystem::path generated = folder_ / "ECF.txt";
  const std::filesystem::path exported = folder_ / "ECF-copia.txt";

  std::vector<std::string> messages;
  std::vector<std::string> progressTexts;
  bool detailShown = false;
  const WindowsShown watch([&](QWidget& shown) {
    if (auto* box = qobject_cast<QMessageBox*>(&shown)) {
      if (box->text().contains(QStringLiteral("ECF"))) {
        EXPECT_TRUE(screenshot(shown, screens_ / "ecf-gerado.png"));
      }
      answerDialog(shown, &messages);
      return;
    }
    if (answerDialog(shown, &messages)) return;
    QWidget& window = shown;
    if (auto* file = controlIn<QLabel>(window, "lblArquivo")) {
      progressTexts.push_back(file->text().toStdString());
      EXPECT_TRUE(screenshot(window, screens_ / "ecf-progresso.png"));
      return;
    }
    activate(window);

    if (auto* grid = controlIn<QTableView>(window, "cxGridApuracaoContabil")) {
      const int row = rowShowing(*grid, 0, QStringLiteral("1"));
      ASSERT_GE(row, 0);
      grid->selectRow(row);
      clickOn(controlIn<QToolButton>(window, "B_Altera"));
      activate(window);
      window.close();
      return;
    }

    detailShown = true;
    const QPointer<QWidget> detail(&window);
    ASSERT_TRUE(clickTab(window, "PageControl1", 1));
    typeInto(lineEditIn(window, "edtCaminhoECF"), QString::fromStdString(generated.string()));
    clickOn(controlIn<QAbstractButton>(window, "btnGerarECF"));
    activate(window);
    typeInto(lineEditIn(window, "edtCaminhoECF"), QString::fromStdString(exported.string()));
    clickOn(controlIn<QAbstractButton>(window, "btnExportarECF"));
    EXPECT_TRUE(screenshot(window, screens_ / "ecf-fechamento.png"));
    clickOn(controlIn<QToolButton>(window, "B_Grava"));
    QCoreApplication::processEvents();
    if (detail && detail->isVisible()) {
      ADD_FAILURE() << "the detail window did not close on saving";
      detail->close();
    }
  });
  {
    const host::ModuleLibrary module(APURACAO_PLUGIN_PATH);
    module.dbSync(session.handle());
    module.open(true);
    module.libExit();
  }

  EXPECT_TRUE(detailShown);
  EXPECT_EQ(progressTexts, (std::vector<std::string>{"Gerando arquivo ECF..."}));
  EXPECT_EQ(messages, (std::vector<std::string>{"O arquivo do SPED ECF foi gerado com sucesso!",
                                                "Arquivo Exportado com sucesso!"}));
  ASSERT_TRUE(std::filesystem::exists(generated));
  EXPECT_EQ(bytesOf(exported), bytesOf(generated));
  EXPECT_TRUE(bytesOf(generated).starts_with("|0000|LECF|0011|"));
  const auto row = rowsOf(database(),
                          "SELECT USUARIO_ECF, ULTIMA_DATA_GERACAO_ECF IS NOT NULL, LENGTH(ECF_ARQUIVO_GERADO)"
                          " FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = 1");
  ASSERT_EQ(row.size(), 1U);
  EXPECT_EQ(row[0], (std::vector<std::string>{"KORVA", "1", std::to_string(std::filesystem::file_size(generated))}));
}
