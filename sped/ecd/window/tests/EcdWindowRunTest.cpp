/*
 * Presses the ECD 9.00 window's generate button in the situations a run can meet: a check that
 * stops it, a run started from a detail screen, a second click during a run, and a run whose
 * database read fails. Each case checks what reached the store callback, the scratch folder, the
 * message host and the application's exception handler.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "sped/ecd/window/GenerationProgressForm.h"
#include "sped/ecd/window/tests/EcdWindowFixture.h"

namespace ui = apuracao::ui;
namespace db = apuracao::db;
using apuracao::sped::ecd::EcdAssessmentData;
using apuracao::sped::ecd::GenerationProgressForm;
using apuracao::sped::ecd::TF_ExportacaoECD_90;
using apuracao::sped::ecd::testing::EcdWindowTest;

namespace {

// Binary mode keeps any "\r" at the end of the line; the callers test only the line's start, so it
// does not matter.
std::string firstLine(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

TEST_F(EcdWindowTest, AStoppedRunShowsItsMessageFocusesTheNamedControlAndWritesNothing) {
  struct Case {
    std::string name;
    std::function<void(TF_ExportacaoECD_90&)> arrange;
    std::string message;
    ui::MessageIcon icon;
    std::string focused;  // empty: no control has the focus
  };
  const std::vector<Case> cases = {
      {"unknown branch", [](TF_ExportacaoECD_90& w) { ASSERT_TRUE(ui::user::type(w.MemoFilial, "0\n7")); },
       "Filial (7) não cadastrada para empresa informada!", ui::MessageIcon::Error, "MemoFilial"},
      {"period before 2014", [](TF_ExportacaoECD_90& w) { w.cxDateEdit1.setDate(db::Date(2013, 12, 31)); },
       "Período não permitido nesta versão. Para datas até 31/12/2013 utilizar a versão anterior específica para "
       "o período!",
       ui::MessageIcon::Warning, ""},
      {"final date before the initial", [](TF_ExportacaoECD_90& w) { w.cxDateEdit2.setDate(db::Date(2014, 6, 30)); },
       "A Data Final deverá ser maior que a Data Inicial!", ui::MessageIcon::Error, "cxDateEdit1"},
      {"no order number", [](TF_ExportacaoECD_90& w) { ASSERT_TRUE(ui::user::type(w.Edit2, "")); },
       "É necessário preencher o campo Ordem!", ui::MessageIcon::Error, "Edit2"},
      {"no target", [](TF_ExportacaoECD_90& w) { ASSERT_TRUE(ui::user::type(w.EditCaminho, "")); },
       "É necessário informar o Caminho onde o Arquivo será gerado!", ui::MessageIcon::Error, "EditCaminho"},
      {"no book nature for a summarised book",
       [this](TF_ExportacaoECD_90& w) {
         // Making company 1 "R" and then leaving the company box enables boxes 1 to 10 but checks
         // none of them, so no book nature is selected when the run starts.
         setBookType(1, "R");
         w.Q_Empresa.refresh();
         ASSERT_TRUE(ui::user::focus(w.DBLookupComboBox1));
         ASSERT_TRUE(ui::user::focus(w.Edit2));
       },
       "É necessário selecionar a Natureza do Livro!", ui::MessageIcon::Error, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new ready window per case, so the case's own arrangement is the only thing wrong.
    TF_ExportacaoECD_90& w = readyWindow();
    bool stored = false;
    w.callbacks.GravaArquivoECD = [&](const std::filesystem::path&) { stored = true; };
    c.arrange(w);
    // Counting the messages before the click proves that the stop showed exactly one message, the
    // scripted one.
    const std::size_t before = host.messages().size();
    // For the final-date case, the final date 30 Jun 2014 falls before readyWindow's initial date
    // of 1 Jan 2024.
    host.answer(c.message, ui::ModalResult::Ok);
    ASSERT_TRUE(ui::user::click(w.B_Visualiza));
    ASSERT_EQ(host.messages().size(), before + 1);
    EXPECT_EQ(host.messages().back().icon, c.icon);
    // An empty expectation means no control holds the focus, as for the period and book nature
    // stops.
    EXPECT_EQ(w.activeControl() == nullptr ? "" : w.activeControl()->name(), c.focused);
    EXPECT_FALSE(stored);
    EXPECT_TRUE(failures.empty());
    // Nothing is written to the scratch folder, and the progress form is not the last form shown.
    EXPECT_TRUE(folder.files().empty());
    EXPECT_TRUE(host.shownForms().size() == 0 || host.shownForms().back() != "TF_MensagemGeracao");
    app.destroyComponent(w);
    // Restores the "G" book type the other cases expect, since one case changes it.
    setBookType(1, "G");
  }
}

TEST_F(EcdWindowTest, DetailScreenRunProducesTheFileAndStoresItThroughTheCallBack) {
  TF_ExportacaoECD_90& w = newWindow();
  std::vector<std::filesystem::path> stored;
  std::vector<std::string> progress;
  w.callbacks.GravaArquivoECD = [&](const std::filesystem::path& file) { stored.push_back(file); };
  // With mostraMensagem set, progress goes to this callback, which receives a show and a hide for
  // "ECD".
  w.callbacks.mostraMensagem = [&](bool ativa, const std::string& type) {
    progress.push_back((ativa ? "show " : "hide ") + type);
  };
  EcdAssessmentData assessment;
  assessment.idApuracaoContabil = 1;
  assessment.company = 1;
  assessment.initialDate = db::Date(2024, 1, 1);
  assessment.finalDate = db::Date(2024, 12, 31);
  assessment.targetPath = target().string();
  // Only the fields this run needs are set; the others keep EcdAssessmentData's defaults.
  w.fillFromAssessment(assessment);
  host.answer("Processamento Concluído!", ui::ModalResult::Ok);
  // The handler runs inside showModal: it types the order, generates the file and leaves, so
  // showModal returns after the run.
  host.onModal("TF_ExportacaoECD_90", [&](ui::Form&) {
    ASSERT_TRUE(ui::user::type(w.Edit2, "1"));
    ASSERT_TRUE(ui::user::click(w.B_Visualiza));
    ASSERT_TRUE(ui::user::click(w.B_Sair));
  });
  w.showModal();

  EXPECT_TRUE(failures.empty());
  ASSERT_EQ(stored, (std::vector<std::filesystem::path>{target()}));
  EXPECT_EQ(progress, (std::vector<std::string>{"show ECD", "hide ECD"}));
  EXPECT_EQ(folder.files(), (std::set<std::string>{"ECD.txt"}));  // no working or temporary file left
  // The file's first record is 0000.
  EXPECT_EQ(firstLine(target()).rfind("|0000|", 0), 0U);
  EXPECT_EQ(host.messages().back().icon, ui::MessageIcon::Information);
  // Every busy state begun during the run was ended.
  EXPECT_EQ(host.busyDepth(), 0);
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(EcdWindowTest, ASecondClickDuringARunIsIgnoredAndTheWindowsOwnProgressFormComesAndGoes) {
  TF_ExportacaoECD_90& w = readyWindow();
  int stores = 0;
  w.callbacks.GravaArquivoECD = [&](const std::filesystem::path&) { ++stores; };
  bool progressShowing = false;
  // Runs while the first run lets pending messages through: the progress form is up, BotaoClicado
  // is set, and this nested click must not start a second run.
  host.duringPendingMessages([&] {
    progressShowing = w.find<GenerationProgressForm>("F_MensagemGeracao")->visible();
    EXPECT_TRUE(w.BotaoClicado());
    ui::user::click(w.B_Visualiza);
  });
  host.answer("Processamento Concluído!", ui::ModalResult::Ok);
  ASSERT_TRUE(ui::user::click(w.B_Visualiza));

  // One store only, so the nested click was ignored.
  EXPECT_EQ(stores, 1);
  EXPECT_TRUE(progressShowing);
  EXPECT_FALSE(w.find<GenerationProgressForm>("F_MensagemGeracao")->visible());
  EXPECT_TRUE(w.active());
  EXPECT_FALSE(w.BotaoClicado());
  // The busy state was used at least once and was fully undone.
  EXPECT_GT(host.busyCount(), 0);
  EXPECT_EQ(host.busyDepth(), 0);
  EXPECT_TRUE(host.unused().empty());

  // The guard is released: the next click runs again.
  host.answer("Processamento Concluído!", ui::ModalResult::Ok);
  ASSERT_TRUE(ui::user::click(w.B_Visualiza));
  EXPECT_EQ(stores, 2);
}

TEST_F(EcdWindowTest, AFailedRunReachesTheErrorHandlerWithTheWrappedErrorAndStoresNothing) {
  TF_ExportacaoECD_90& w = readyWindow();
  bool stored = false;
  w.callbacks.GravaArquivoECD = [&](const std::filesystem::path&) { stored = true; };
  // Renaming CONTA_CONTABIL makes the run's read of the chart fail partway through the run.
  connection.execute("ALTER TABLE CONTA_CONTABIL RENAME TO CONTA_CONTABIL_FORA");  // the chart cannot be read
  ASSERT_TRUE(ui::user::click(w.B_Visualiza));

  // The error reaches the application's handler exactly once, its text starting with the
  // Portuguese lead-in followed by "\r" before the underlying message.
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].rfind("Ocorreu um erro tentar gerar o arquivo ECD. Segue abaixo o erro retornado.\r", 0), 0U)
      << failures[0];
  EXPECT_FALSE(stored);
  EXPECT_FALSE(std::filesystem::exists(target()));
  // Even after the failure, the progress form is hidden and the guard is cleared.
  EXPECT_FALSE(w.find<GenerationProgressForm>("F_MensagemGeracao")->visible());
  EXPECT_FALSE(w.BotaoClicado());
}
