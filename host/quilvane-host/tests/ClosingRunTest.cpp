// The year's work of an accountant through the module's real windows, on the
// demo database: the open assessment of 2025 opened from the list, a field
// filled in, closed with "Fechar", its ECD generated with "Gerar" from the
// "Fechamento" page, the stored copy exported with "Exportar", saved; opened
// again and reopened with "Reabrir". The generated and the exported files are
// byte for byte the same, and the database holds the stamps and the copy.
// A screenshot of every page of the detail window stays in the temporary folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QTest>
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

constexpr const char* kEcdWindowTitle = "Escrituração Contábil Digital Versão 9.0 - Nova Versão";

QString buttonText(QWidget& window, const char* name) {
  auto* button = controlIn<QAbstractButton>(window, name);
  return button != nullptr ? button->text() : QString();
}

class ClosingRunTest : public RunFolders {
 protected:
  ClosingRunTest() : RunFolders("closing") {}
};

}  // namespace

TEST_F(ClosingRunTest, AnAssessmentIsClosedGeneratedExportedAndReopenedThroughTheWindows) {
  const host::ErpSession session = host::ErpSession::open({.database = database(), .user = "KORVA"}, {});
  const std::filesystem::path generated = folder_ / "ECD.txt";
  const std::filesystem::path exported = folder_ / "ECD-copia.txt";

  std::vector<std::string> messages;
  std::vector<std::string> captions;  // of "Fechar"/"Reabrir" after each click
  int detailShowings = 0;
  bool ecdWindowShown = false;
  const WindowsShown watch([&](QWidget& shown) {
    if (answerDialog(shown, &messages)) return;
    QWidget& window = shown;
    // The generation's progress window comes and goes by itself.
    if (controlIn<QWidget>(window, "lblAguarde") != nullptr) return;
    activate(window);

    if (auto* grid = controlIn<QTableView>(window, "cxGridApuracaoContabil")) {
      // The list: assessment 2 opened twice, the second time to reopen it.
      for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < grid->model()->rowCount(); ++row)
          if (grid->model()->index(row, 0).data().toString() == "2") grid->selectRow(row);
        clickOn(controlIn<QToolButton>(window, "B_Altera"));
        activate(window);
      }
      window.close();
      return;
    }

    if (window.windowTitle().toStdString() == kEcdWindowTitle) {
      ecdWindowShown = true;
      EXPECT_TRUE(screenshot(window, screens_ / "ecd-window.png"));
      typeInto(lineEditIn(window, "Edit2"), QStringLiteral("1"));
      clickOn(controlIn<QAbstractButton>(window, "B_Visualiza"));
      clickOn(controlIn<QAbstractButton>(window, "B_Sair"));
      return;
    }

    // The detail window.
    ++detailShowings;
    const QPointer<QWidget> detail(&window);
    if (detailShowings == 1) {
      const char* generalPages[] = {"gerais", "consolidacao", "extemporaneos", "questionario", "programas",
                                    "irpj-csll"};
      for (int page = 0; page < 6; ++page) {
        if (clickTab(window, "PageControl2", page)) {
          EXPECT_TRUE(screenshot(window, screens_ / ("detail-" + std::string(generalPages[page]) + ".png")));
        }
      }
      ASSERT_TRUE(clickTab(window, "PageControl2", 0));
      for (auto [tab, name] : {std::pair{0, "signatarios"}, std::pair{1, "y600"}}) {
        ASSERT_TRUE(clickTab(window, "pagGeraisIdentificacaoAssinantes", tab));
        scrollTo(window, "pagGeraisIdentificacaoAssinantes");
        EXPECT_TRUE(screenshot(window, screens_ / ("detail-" + std::string(name) + ".png")));
      }
      ASSERT_TRUE(clickTab(window, "PageControl1", 1));
      typeInto(lineEditIn(window, "edtJustificativaECFDiferenca"), QStringLiteral("Conferido"));
      clickOn(controlIn<QAbstractButton>(window, "B_ImprimirApuracao"));
      captions.push_back(buttonText(window, "B_ImprimirApuracao").toStdString());

      typeInto(lineEditIn(window, "edtCaminhoECD"), QString::fromStdString(generated.string()));
      clickOn(controlIn<QAbstractButton>(window, "btnGerarECD"));
      activate(window);
      typeInto(lineEditIn(window, "edtCaminhoECD"), QString::fromStdString(exported.string()));
      clickOn(controlIn<QAbstractButton>(window, "btnExportarECD"));
      EXPECT_TRUE(screenshot(window, screens_ / "detail-fechamento.png"));
      clickOn(controlIn<QToolButton>(window, "B_Grava"));
    } else {
      ASSERT_TRUE(clickTab(window, "PageControl1", 1));
      captions.push_back(buttonText(window, "B_ImprimirApuracao").toStdString());
      clickOn(controlIn<QAbstractButton>(window, "B_ImprimirApuracao"));
      captions.push_back(buttonText(window, "B_ImprimirApuracao").toStdString());
      EXPECT_TRUE(screenshot(window, screens_ / "detail-reaberta.png"));
      clickOn(controlIn<QToolButton>(window, "B_Grava"));
    }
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

  EXPECT_EQ(detailShowings, 2);
  EXPECT_TRUE(ecdWindowShown);
  EXPECT_EQ(captions, (std::vector<std::string>{"Reabrir", "Reabrir", "Fechar"}));
  ASSERT_TRUE(std::filesystem::exists(generated));
  ASSERT_TRUE(std::filesystem::exists(exported));
  EXPECT_EQ(bytesOf(exported), bytesOf(generated));
  EXPECT_GT(std::filesystem::file_size(generated), 1000U);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "Arquivo Exportado com sucesso!");

  const auto row = rowsOf(database(),
                          "SELECT DATA_FECHAMENTO, USUARIO_FECHAMENTO, USUARIO_ECD, ULTIMA_DATA_GERACAO_ECD IS NOT NULL,"
                          " LENGTH(ECD_ARQUIVO_GERADO), ECF_JUSTITICATIVA_DIFERENCA"
                          " FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = 2");
  ASSERT_EQ(row.size(), 1U);
  EXPECT_EQ(row[0], (std::vector<std::string>{"NULL", "NULL", "KORVA", "1",
                                              std::to_string(std::filesystem::file_size(generated)),
                                              "Conferido"}));
}
