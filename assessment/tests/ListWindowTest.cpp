// TF_ApuracaoContabil driven as the user drives it: the company box, new
// assessments through the detail window, the closed-assessment rules, the
// CSLL group prepared for the start year, the export button, and the texts
// the window sets or shows while it runs, in another language.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/tests/AssessmentFixture.h"
#include "platform/db/DbError.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"

namespace db = apuracao::db;
namespace ui = apuracao::ui;
namespace assessment = apuracao::assessment;
using assessment::TF_ApuracaoContabil;
using assessment::TF_ApuracaoContabilDetalhe;
using assessment::testing::assessmentDatabase;
using assessment::testing::insertAssessment;
using assessment::testing::storedValue;

namespace {

// Each test gets a fresh database from assessmentDatabase, a scripted host that plays back the
// user's answers, and an application on that host. The connection and host are declared before
// app, so both exist when app is built on them.
struct ListWindow : ::testing::Test {
  db::Connection connection = assessmentDatabase();
  ui::ScriptedHost host;
  ui::Application app{host, "Teste"};

  // The window belongs to app and only the reference comes back. Showing it loads the company box
  // and the grid for the session's company.
  TF_ApuracaoContabil& openList() {
    auto& list = app.create<TF_ApuracaoContabil>("F_ApuracaoContabil", connection);
    list.show();
    return list;
  }
  // The script runs when the detail window opens modally. The cast holds only because the host
  // matches the form by that class name. The script is captured by copy, so it outlives this call.
  void onDetail(std::function<void(TF_ApuracaoContabilDetalhe&)> script) {
    host.onModal("TF_ApuracaoContabilDetalhe",
                 [script](ui::Form& f) { script(static_cast<TF_ApuracaoContabilDetalhe&>(f)); });
  }
  // Collects the first column (the assessment key) of every grid row in screen order, so tests can
  // compare what is listed with the keys they inserted.
  std::vector<std::string> ids(TF_ApuracaoContabil& list) {
    std::vector<std::string> result;
    for (std::size_t row = 0; row < list.cxGridApuracaoContabil.rowCount(); ++row)
      result.push_back(list.cxGridApuracaoContabil.cellText(row, 0));
    return result;
  }
};

}  // namespace

// The session company is a branch, so the window opens on its head company 1 and lists only that
// company's assessment 10. Assessment 11 belongs to company 3 and appears only after switching.
TEST_F(ListWindow, CompanyBoxListsPermittedHeadCompaniesAndOpensOnTheSessionsHead) {
  insertAssessment(connection, 10, 1, "DATA_INICIAL", "'2024-01-01'");
  insertAssessment(connection, 11, 3, "DATA_INICIAL", "'2024-01-01'");
  connection.call("PKG_KORVA.SET_EMPRESA", {2});  // a branch of company 1
  auto& list = openList();

  // Branch 2 is not offered. Each item is the two-digit code in parentheses followed by the name.
  EXPECT_EQ(list.DBLookupComboBoxEmpresa.items(),
            (std::vector<std::string>{"(01) Alfa Indústria", "(03) Beta Coligada"}));
  // The box's key is the head company 1, not the session's company 2.
  EXPECT_EQ(list.DBLookupComboBoxEmpresa.keyValue(), db::Value(std::int64_t{1}));
  const db::Dataset& companies = list.Q_Empresa.dataset;
  // The company query's CGC begins with the document in the CNPJ mask's layout and then " / ". The
  // stream shows the whole text when the check fails.
  EXPECT_TRUE(companies.fieldByName("CGC").asString().starts_with("11.222.333/0001-81 / "))
      << companies.fieldByName("CGC").asString();
  EXPECT_EQ(ids(list), std::vector<std::string>{"10"});
  EXPECT_EQ(list.MASK_CNPJ, "99.999.999/9999-99;0;_");
  EXPECT_EQ(list.MASK_CPF, "999.999.999-99;0;_");
  ASSERT_NE(list.detail(), nullptr);

  // Index 1 is the second item, company 3. Its document is in the CPF layout, and the grid reloads
  // to that company's assessment.
  ASSERT_TRUE(ui::user::choose(list.DBLookupComboBoxEmpresa, 1));
  EXPECT_TRUE(companies.fieldByName("CGC").asString().starts_with("123.456.789-09 / "));
  EXPECT_EQ(ids(list), std::vector<std::string>{"11"});

  // Columns, hidden buttons and the refresh.
  EXPECT_EQ(list.cxGridApuracaoContabil.columnCaption(0), "Chave Apuração");
  EXPECT_EQ(list.cxGridApuracaoContabil.columnCaption(5), "Usuário Fechamento");
  EXPECT_FALSE(list.B_Filtro.visible());
  EXPECT_FALSE(list.B_Print.visible());
  // The row is inserted after the grid loaded, so it shows only once Localizar1 reloads. Rows come
  // out as 11 then 12, in start-date order.
  insertAssessment(connection, 12, 3, "DATA_INICIAL", "'2025-01-01'");
  ASSERT_TRUE(ui::user::click(list.Localizar1));
  EXPECT_EQ(ids(list), (std::vector<std::string>{"11", "12"}));
}

TEST_F(ListWindow, NewAssessmentIsSavedThroughTheDetailWindowWithItsDerivedEndDate) {
  // The key 5 and the 'B' of this earlier assessment are what the new record is later checked
  // against.
  insertAssessment(connection, 5, 1, "DATA_INICIAL, DATA_FINAL, ECF_MES_BAL_RED", "'2023-01-01', '2023-12-31', 'B'");
  // With the sequence's last value at 40, the detail window proposes 41, which is the key the
  // stored row is read back with.
  connection.execute("UPDATE SEQUENCIA SET ULTIMO_VALOR = 40 WHERE NOME = 'SQ_APURACAO_CONTABIL'");
  connection.call("PKG_KORVA.SET_EMPRESA", {1});
  auto& list = openList();
  onDetail([&](TF_ApuracaoContabilDetalhe& f) {
    // v_ultima_apuracao holds the key of the company's existing assessment, 5, by the time the
    // detail window is shown.
    EXPECT_EQ(list.v_ultima_apuracao, 5);
    EXPECT_EQ(f.txtApuracao.text(), "41");
    // The date is typed as day/month/year. With no special situation, the stored end date becomes
    // 31/12/2024, the last day of the start's year.
    ASSERT_TRUE(ui::user::type(f.edtDataInicial, "15/03/2024"));
    ASSERT_TRUE(ui::user::choose(f.lkpCodQualificacaoCont, 0));  // the first code of the list
    // The first button ends up stored as ECF_CONTADOR_RESP_LEGAL 'S' and the second as
    // ECF_PROCURADOR_RESP_LEGAL 'N', as checked after the save.
    ASSERT_TRUE(ui::user::click(f.rdbRespAssinante2));
    ASSERT_TRUE(ui::user::click(f.rdbRespAssinante1));  // unticks the other group's button
    EXPECT_FALSE(f.rdbRespAssinante2.checked());
    ASSERT_TRUE(ui::user::click(f.B_Grava));
  });
  ASSERT_TRUE(ui::user::click(list.B_Novo));
  EXPECT_EQ(storedValue(connection, 41, "DATA_FINAL"), db::Value(db::Date(2024, 12, 31)));
  EXPECT_EQ(storedValue(connection, 41, "ECF_MES_BAL_RED").asText(), "B");
  // The expected code is the smallest one once 910 and 920 are left out, which is the first entry
  // the box offered.
  db::Query firstCode(connection,
                      "SELECT MIN(CODIGO) FROM V_ECF_COD_QUALIFICACAO WHERE CODIGO NOT IN ('910', '920')");
  EXPECT_EQ(storedValue(connection, 41, "ECF_CONTADOR_COD_QUALIF").asInt(), firstCode.scalar().asInt());
  EXPECT_FALSE(storedValue(connection, 41, "ID_ECF_COD_QUALIFICACAO").isNull());
  EXPECT_EQ(storedValue(connection, 41, "ECF_CONTADOR_RESP_LEGAL").asText(), "S");
  EXPECT_EQ(storedValue(connection, 41, "ECF_PROCURADOR_RESP_LEGAL").asText(), "N");
  // The creation date is the test database's current date, the same day the period tests expect as
  // a closing stamp.
  EXPECT_EQ(storedValue(connection, 41, "DATA_CRIACAO"), db::Value(db::Date(2025, 6, 10)));
  // Two records means the new 41 plus 5. No pending updates means the save was applied, not just
  // cached.
  EXPECT_EQ(list.MainTable.recordCount(), 2u);
  EXPECT_FALSE(list.MainTable.updatesPending());
  // No message was shown, and every queued answer or handler was used.
  EXPECT_TRUE(host.messages().empty());
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(ListWindow, ClosedAssessmentRefusesAnInconsistentSaveAndItsDeletion) {
  // Assessment 7 is closed, with a closing date and user, and its ECF_MES_BAL_RED is null. The
  // save's check about the monthly estimate refuses it with the message answered below.
  insertAssessment(connection, 7, 1,
                   "DATA_INICIAL, DATA_FINAL, DATA_FECHAMENTO, USUARIO_FECHAMENTO, ECF_MES_BAL_RED, "
                   "ECF_CONTADOR_RESP_LEGAL, ECF_CONTADOR_COD_QUALIF",
                   "'2024-01-01', '2024-12-31', '2025-01-15', 'ANA', NULL, 'S', 203");
  // Assessment 8 stays open. It is the row that can be deleted at the end.
  insertAssessment(connection, 8, 1, "DATA_INICIAL", "'2025-01-01'");
  connection.call("PKG_KORVA.SET_EMPRESA", {1});
  auto& list = openList();

  onDetail([&](TF_ApuracaoContabilDetalhe& f) {
    // The stored ECF_CONTADOR_RESP_LEGAL 'S' shows as the first signer button being ticked.
    EXPECT_TRUE(f.rdbRespAssinante1.checked());
    // host.answer queues the exact message text and the button to press on it. The refused save
    // leaves the window open.
    host.answer("Se Forma de Apuração igual \"Anual\" a forma de apuração da estivativa mensal deve ser informada!",
                ui::ModalResult::Ok);
    ASSERT_TRUE(ui::user::click(f.B_Grava));
    EXPECT_TRUE(f.visible());
    // Closed: the field to correct is locked like every other.
    EXPECT_FALSE(f.cmbFormaApuracaoEstimativaMensal.enabled());
    // Leaving asks the IDS_1 question. Answering No leaves without saving, so the stored 'S'
    // stays.
    host.answer(TF_ApuracaoContabilDetalhe::IDS_1, ui::ModalResult::No);
    ASSERT_TRUE(ui::user::click(f.B_Sair));
  });
  // A double-click opens the selected row, the first one, assessment 7.
  ASSERT_TRUE(ui::user::doubleClick(list.cxGridApuracaoContabil));
  // Exactly two messages were shown: the refusal, then the IDS_1 question on leaving.
  ASSERT_EQ(host.messages().size(), 2u);
  EXPECT_EQ(host.messages()[0].caption, "Apuração Contábil");
  EXPECT_EQ(host.messages()[0].icon, ui::MessageIcon::Error);
  EXPECT_TRUE(storedValue(connection, 7, "ECF_CONTADOR_RESP_LEGAL").asText() == "S");

  // Deletion first asks IDS_0. After Yes, the closed assessment is refused with
  // kMsgExclusaoFechada, so both rows remain.
  host.answer(TF_ApuracaoContabilDetalhe::IDS_0, ui::ModalResult::Yes);
  host.answer(TF_ApuracaoContabil::kMsgExclusaoFechada, ui::ModalResult::Ok);
  ASSERT_TRUE(ui::user::click(list.B_Exclui));
  EXPECT_FALSE(storedValue(connection, 7, "ID_APURACAO_CONTABIL").isNull());
  EXPECT_EQ(ids(list), (std::vector<std::string>{"7", "8"}));

  // The open one goes.
  ASSERT_TRUE(ui::user::selectRow(list.cxGridApuracaoContabil, 1));
  host.answer(TF_ApuracaoContabilDetalhe::IDS_0, ui::ModalResult::Yes);
  ASSERT_TRUE(ui::user::click(list.B_Exclui));
  EXPECT_TRUE(storedValue(connection, 8, "ID_APURACAO_CONTABIL").isNull());
  EXPECT_EQ(ids(list), std::vector<std::string>{"7"});
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(ListWindow, OpeningAnAssessmentPreparesTheCsllGroupForItsStartYear) {
  // Lucro Real rows as the window leaves them (no presumed-profit bookkeeping or criterion), so showing changes nothing.
  for (auto [id, start] : {std::pair{1, "2014"}, std::pair{2, "2017"}, std::pair{3, "2020"}}) {
    // The values become "'2014-02-01', '2014-12-31', NULL, NULL" for the first pass. Each year
    // goes both into the start and into the end date.
    std::string values = "'";
    values.append(start).append("-02-01', '").append(start).append("-12-31', NULL, NULL");
    insertAssessment(connection, id, 1, "DATA_INICIAL, DATA_FINAL, ECF_TIP_ESC_PRE, ECF_IND_REC_RECEITA", values);
  }
  connection.call("PKG_KORVA.SET_EMPRESA", {1});
  auto& list = openList();
  // One entry per row in start-date order. 2014 gets S/N, 2017 gets 1/2/3 and 2020 gets 1/4/3,
  // each with the matching label.
  const std::vector<std::vector<std::string>> expected = {{"S", "N"}, {"1", "2", "3"}, {"1", "4", "3"}};
  const std::vector<std::string> labels = {"PJ Sujeita à Alíquota da CSLL de 15%",
                                           "PJ Sujeita à Alíquota da CSLL de 9% ou 17% ou 20%",
                                           "PJ Sujeita à Alíquota da CSLL de 9% ou 15% ou 20%"};
  for (std::size_t row = 0; row < 3; ++row) {
    ASSERT_TRUE(ui::user::selectRow(list.cxGridApuracaoContabil, row));
    // The script is set again on each pass. It captures row by reference, so it reads the row
    // index being opened by B_Altera.
    onDetail([&](TF_ApuracaoContabilDetalhe& f) {
      EXPECT_EQ(f.cxDBRadioCSLL.values(), expected[row]);
      EXPECT_EQ(f.lblCSLL.caption(), labels[row]);
      ASSERT_TRUE(ui::user::click(f.B_Sair));
    });
    // B_Altera opens the selected row in the detail window, and the script then checks the CSLL
    // group.
    ASSERT_TRUE(ui::user::click(list.B_Altera));
  }
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(ListWindow, ExportButtonWritesTheListAndDoesNothingWhenEmpty) {
  connection.call("PKG_KORVA.SET_EMPRESA", {1});
  auto& list = openList();
  ASSERT_TRUE(ui::user::click(list.btnExportaExcel));  // empty list: no dialog
  // With no rows, the export returns before opening any file dialog.
  EXPECT_TRUE(host.dialogs().empty());

  insertAssessment(connection, 1, 1, "DATA_INICIAL, DATA_FINAL", "'2024-01-01', '2024-12-31'");
  // B_Localiza reloads, so the grid now has one row and the export goes on to ask for a file.
  ASSERT_TRUE(ui::user::click(list.B_Localiza));
  // The process id keeps runs that happen at the same time from writing the same file.
  const auto file = std::filesystem::temp_directory_path() / ("apuracao-list-" + std::to_string(::getpid()) + ".xlsx");
  // The path is queued as the answer to the save dialog that the export opens.
  host.chooseFile(file.string());
  host.answer("Exportação do grid concluída.", ui::ModalResult::Ok);
  ASSERT_TRUE(ui::user::click(list.btnExportaExcel));
  EXPECT_TRUE(std::filesystem::exists(file));
  // The file is removed after the check, so the next run does not find a stale one.
  std::filesystem::remove(file);
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(ListWindow, InEnglishTheTextsSetWhileRunningAndTheMessagesAreEnglish) {
  auto& dispatcher = app.create<apuracao::i18n::LanguageDispatcher>("siLangDispatcher_Main");
  // Language 3 is made active before the window is created. The texts checked below are the
  // English ones.
  dispatcher.setActiveLanguage(3);
  // Closed assessment 7 starts in 2020, with null presumed-profit fields, so its CSLL group gets
  // the 9%, 15% and 20% items.
  insertAssessment(connection, 7, 1,
                   "DATA_INICIAL, DATA_FINAL, DATA_FECHAMENTO, USUARIO_FECHAMENTO, ECF_TIP_ESC_PRE, ECF_IND_REC_RECEITA",
                   "'2020-01-01', '2020-12-31', '2021-01-15', 'ANA', NULL, NULL");
  connection.call("PKG_KORVA.SET_EMPRESA", {1});
  auto& list = openList();

  // The CSLL group is set for the start year just before the detail window shows.
  onDetail([&](TF_ApuracaoContabilDetalhe& f) {
    EXPECT_EQ(f.lblCSLL.caption(), "Legal Entity Subject to the 9%, 15% or 20% CSLL Rate");
    EXPECT_EQ(f.cxDBRadioCSLL.items(), (std::vector<std::string>{"9%", "15%", "20%"}));
    ASSERT_TRUE(ui::user::click(f.B_Sair));
  });
  ASSERT_TRUE(ui::user::click(list.B_Altera));

  // The same deletion questions as in Portuguese. They are matched by their English texts, so a
  // Portuguese text would leave an answer unused.
  host.answer("Do you delete record?", ui::ModalResult::Yes);
  host.answer("The accounting assessment period cannot be deleted because it is closed!", ui::ModalResult::Ok);
  ASSERT_TRUE(ui::user::click(list.B_Exclui));

  const auto file = std::filesystem::temp_directory_path() / ("apuracao-list-en-" + std::to_string(::getpid()) + ".xlsx");
  host.chooseFile(file.string());
  host.answer("Grid export completed.", ui::ModalResult::Ok);
  ASSERT_TRUE(ui::user::click(list.btnExportaExcel));
  // Exactly one dialog was opened. Its title is the English one.
  ASSERT_EQ(host.dialogs().size(), 1u);
  EXPECT_EQ(host.dialogs()[0].title, "Export grid data");
  std::filesystem::remove(file);
  EXPECT_TRUE(host.unused().empty());
}
