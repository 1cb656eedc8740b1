// The detail window's closing page driven as the user drives it, on the tiny
// demo company (assessment 1 of 2024 closed, 2 of 2025 open): closing and
// reopening with the locks that follow, the ECD generated from the window,
// stored and exported byte for byte, the refusals of both books, the
// start-date rules and the form-of-assessment question.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/tests/AssessmentFixture.h"
#include "assessment/tests/TinyCompanyWindows.h"
#include "data/RecordChanges.h"
#include "data/SessionQueries.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"
#include "sped/ecd/window/EcdGeneratorWindow.h"
#include "sped/tests/SpedTestFiles.h"

namespace apuracao::assessment::testing {
namespace {

using sped::testing::readBytes;
using sped::testing::ScratchFolder;
using sped::testing::writeBytes;

// Closing-page tests get two helpers, one that opens the closing page and one that leaves by
// saving, plus a folder for the files written. onAssessment, leaveWithoutSaving, failures and
// storedValue come from the base fixture.
class DetailClosingPage : public TinyCompanyWindows {
 protected:
  // Page index 1 of PageControl1 is the closing page. A failed ASSERT returns only from this
  // helper, not from the calling test.
  static void toClosingPage(TF_ApuracaoContabilDetalhe& f) { ASSERT_TRUE(ui::user::choose(f.PageControl1, 1)); }
  // Leaves through B_Grava, which saves what is on screen.
  static void leaveSaving(TF_ApuracaoContabilDetalhe& f) { ASSERT_TRUE(ui::user::click(f.B_Grava)); }

  // Receives every file the tests generate or export.
  ScratchFolder folder;
};

TEST_F(DetailClosingPage, ReopeningAndClosingFollowTheCalendarAndLockTheWindow) {
  // Assessment 1 is closed, so the button offers reopening and the parameters are locked. The ECD
  // path and the ECF difference justification stay editable.
  onAssessment(1, [&](TF_ApuracaoContabilDetalhe& f) {
    toClosingPage(f);
    EXPECT_TRUE(f.apFechada);
    EXPECT_EQ(f.B_ImprimirApuracao.caption(), "Reabrir");
    EXPECT_FALSE(f.lkpCodQualificacaoCont.enabled());
    EXPECT_TRUE(f.edtDataInicial.readOnly());
    EXPECT_FALSE(f.cxDBRadioCSLL.enabled());
    EXPECT_TRUE(f.edtCaminhoECD.enabled());
    EXPECT_FALSE(f.edtCaminhoECD.readOnly());
    EXPECT_TRUE(f.edtJustificativaECFDiferenca.enabled());

    // Reopening clears DATA_FECHAMENTO in the table at once, before any save, and unlocks the
    // parameters.
    ASSERT_TRUE(ui::user::click(f.B_ImprimirApuracao));
    EXPECT_FALSE(f.apFechada);
    EXPECT_EQ(f.B_ImprimirApuracao.caption(), "Fechar");
    EXPECT_TRUE(storedValue(connection, 1, "DATA_FECHAMENTO").isNull());
    EXPECT_TRUE(f.lkpCodQualificacaoCont.enabled());
    EXPECT_FALSE(f.edtDataInicial.readOnly());
    // The display texts stay read-only on an open assessment.
    for (const ui::Control* shown : std::initializer_list<const ui::Control*>{
             &f.edtDataFechamento, &f.txtUsuarioECD, &f.txtDataCriacao, &f.txtUsuario, &f.txtApuracao})
      EXPECT_TRUE(shown->readOnly()) << shown->name();

    // Closing again stores the closing date 2025-06-10 and a closing user straight away.
    ASSERT_TRUE(ui::user::click(f.B_ImprimirApuracao));
    EXPECT_TRUE(f.apFechada);
    EXPECT_EQ(f.B_ImprimirApuracao.caption(), "Reabrir");
    EXPECT_EQ(storedValue(connection, 1, "DATA_FECHAMENTO"), db::Value(db::Date(2025, 6, 10)));
    EXPECT_FALSE(storedValue(connection, 1, "USUARIO_FECHAMENTO").isNull());
    leaveSaving(f);
  });
  EXPECT_TRUE(failures.empty());

  // With 2025 closed too, 2024 can no longer be reopened.
  connection.execute(
      "UPDATE APURACAO_CONTABIL SET DATA_FECHAMENTO = '2026-01-10', USUARIO_FECHAMENTO = 'ANA' "
      "WHERE ID_APURACAO_CONTABIL = 2");
  // The list rereads its rows so the next detail window sees 2025 as closed.
  list().MainTable.refresh();
  onAssessment(1, [&](TF_ApuracaoContabilDetalhe& f) {
    toClosingPage(f);
    // With a later assessment closed, reopening is refused. The caption stays "Reabrir", the
    // refusal lands in failures and the stored date remains.
    ASSERT_TRUE(ui::user::click(f.B_ImprimirApuracao));
    EXPECT_EQ(f.B_ImprimirApuracao.caption(), "Reabrir");
    leaveWithoutSaving(f);
  });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], "Operação não permitida! Existem períodos de apuração posterior ao atual já fechados.");
  EXPECT_FALSE(storedValue(connection, 1, "DATA_FECHAMENTO").isNull());
  // Every answer scripted on the host was used.
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(DetailClosingPage, TheEcdIsGeneratedStampedStoredAndExportedByteForByte) {
  // ECD.txt is what the generator writes, and copia.txt is where the stored file is exported.
  const std::filesystem::path generated = folder.path() / "ECD.txt";
  const std::filesystem::path exported = folder.path() / "copia.txt";
  onAssessment(1, [&](TF_ApuracaoContabilDetalhe& f) {
    toClosingPage(f);
    EXPECT_EQ(f.txtVersaoECD.text(), "9.00");
    EXPECT_EQ(f.edtCaminhoECD.text(), "");
    // The scripted file dialog answers with the generated path, and the window proposes "ECD.txt"
    // as the initial file.
    host.chooseFile(generated.string());
    ASSERT_TRUE(ui::user::click(f.btnCaminhoECD));
    EXPECT_EQ(host.dialogs().back().initialFile, "ECD.txt");
    EXPECT_EQ(f.edtCaminhoECD.text(), generated.string());

    // The generator window gets the chosen path, locked, and assessment 1. After the run and its
    // closing message, B_Sair closes it.
    host.onModal("TF_ExportacaoECD_90", [&](ui::Form& form) {
      auto& w = static_cast<sped::ecd::EcdGeneratorWindow&>(form);
      EXPECT_EQ(w.EditCaminho.text(), generated.string());
      EXPECT_FALSE(w.EditCaminho.enabled());
      EXPECT_EQ(w.vIdApuracaoContabil, 1);
      ASSERT_TRUE(ui::user::type(w.Edit2, "1"));
      host.answer(ui::ModalResult::Ok);  // the run's closing message
      ASSERT_TRUE(ui::user::click(w.B_Visualiza));
      ASSERT_TRUE(ui::user::click(w.B_Sair));
    });
    ASSERT_TRUE(ui::user::click(f.btnGerarECD));
    // Stamped on screen; written by the window's next save.
    EXPECT_EQ(f.MainTable->fieldByName("ULTIMA_DATA_GERACAO_ECD").value(), db::Value(db::Date(2025, 6, 10)));
    EXPECT_EQ(f.MainTable->fieldByName("USUARIO_ECD").asString(), data::UsuarioAtual(connection));

    // The path field now names the export target, and exporting writes the stored file there.
    ASSERT_TRUE(ui::user::type(f.edtCaminhoECD, exported.string()));
    host.answer("Arquivo Exportado com sucesso!", ui::ModalResult::Ok);
    ASSERT_TRUE(ui::user::click(f.btnExportarECD));
    leaveSaving(f);
  });
  // failures.front() is only streamed when the expectation fails, that is when the list is not
  // empty.
  EXPECT_TRUE(failures.empty()) << failures.front();
  ASSERT_TRUE(std::filesystem::exists(generated));
  EXPECT_EQ(readBytes(exported), readBytes(generated));
  EXPECT_EQ(storedValue(connection, 1, "ULTIMA_DATA_GERACAO_ECD"), db::Value(db::Date(2025, 6, 10)));
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(DetailClosingPage, TheEcfIsGeneratedSavedWithItsStampsStoredAndExportedByteForByte) {
  const std::filesystem::path generated = folder.path() / "ECF.txt";
  const std::filesystem::path exported = folder.path() / "copia.txt";
  onAssessment(1, [&](TF_ApuracaoContabilDetalhe& f) {
    toClosingPage(f);
    EXPECT_EQ(f.txtVersaoECF.text(), "0011");
    // The ECF path is typed, not chosen through a dialog.
    ASSERT_TRUE(ui::user::type(f.edtCaminhoECF, generated.string()));
    host.answer("O arquivo do SPED ECF foi gerado com sucesso!", ui::ModalResult::Ok);
    // A second click while the run repaints its progress starts no second run.
    host.duringPendingMessages([&f] { ui::user::click(f.btnGerarECF); });
    ASSERT_TRUE(ui::user::click(f.btnGerarECF));
    EXPECT_EQ(host.messages().size(), 1U);
    EXPECT_EQ(host.messages().back().caption, "Apuração Contábil");
    // The progress form is hidden again once the run ends.
    EXPECT_FALSE(f.TF_Mensagem.visible());
    // Saved with its stamps, and again in edit.
    EXPECT_EQ(storedValue(connection, 1, "ULTIMA_DATA_GERACAO_ECF"), db::Value(db::Date(2025, 6, 10)));
    EXPECT_EQ(storedValue(connection, 1, "USUARIO_ECF"), db::Value(data::UsuarioAtual(connection)));
    EXPECT_TRUE(f.editing());

    ASSERT_TRUE(ui::user::type(f.edtCaminhoECF, exported.string()));
    host.answer("Arquivo Exportado com sucesso!", ui::ModalResult::Ok);
    ASSERT_TRUE(ui::user::click(f.btnExportarECF));
    leaveWithoutSaving(f);
  });
  EXPECT_TRUE(failures.empty()) << failures.front();
  ASSERT_TRUE(std::filesystem::exists(generated));
  // The generated file opens with a record carrying layout 0011, the version shown on the page.
  EXPECT_TRUE(readBytes(generated).starts_with("|0000|LECF|0011|"));
  EXPECT_EQ(readBytes(exported), readBytes(generated));
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(DetailClosingPage, AFailedEcfRunIsReportedAndStoresAndStampsNothing) {
  onAssessment(1, [&](TF_ApuracaoContabilDetalhe& f) {
    toClosingPage(f);
    // A folder path makes the write fail. The failure names the path, and neither the screen nor
    // the table gets a stamp, a stored file or a user.
    ASSERT_TRUE(ui::user::type(f.edtCaminhoECF, folder.path().string()));  // a folder, no file
    ASSERT_TRUE(ui::user::click(f.btnGerarECF));
    EXPECT_FALSE(f.TF_Mensagem.visible());
    EXPECT_TRUE(f.MainTable->fieldByName("ULTIMA_DATA_GERACAO_ECF").isNull());
    leaveWithoutSaving(f);
  });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find(folder.path().string()), std::string::npos) << failures[0];
  EXPECT_TRUE(storedValue(connection, 1, "ECF_ARQUIVO_GERADO").isNull());
  EXPECT_TRUE(storedValue(connection, 1, "USUARIO_ECF").isNull());
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(DetailClosingPage, ClosingTheGeneratorWithoutARunStampsNothing) {
  onAssessment(1, [&](TF_ApuracaoContabilDetalhe& f) {
    toClosingPage(f);
    // Closing the generator with B_Sair without a run leaves both screen and table unstamped.
    ASSERT_TRUE(ui::user::type(f.edtCaminhoECD, (folder.path() / "ECD.txt").string()));
    host.onModal("TF_ExportacaoECD_90", [&](ui::Form& form) {
      ASSERT_TRUE(ui::user::click(static_cast<sped::ecd::EcdGeneratorWindow&>(form).B_Sair));
    });
    ASSERT_TRUE(ui::user::click(f.btnGerarECD));
    EXPECT_TRUE(f.MainTable->fieldByName("ULTIMA_DATA_GERACAO_ECD").isNull());
    leaveWithoutSaving(f);
  });
  EXPECT_TRUE(storedValue(connection, 1, "ECD_ARQUIVO_GERADO").isNull());
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(DetailClosingPage, RefusalsOfBothBooksAndOfTheExport) {
  const std::string path = (folder.path() / "X.txt").string();
  // Each case opens one assessment, prepares the page and clicks one button. It then expects one
  // message or none, and possibly a focused control.
  struct Case {
    const char* name;
    std::int64_t assessment;
    std::function<void(TF_ApuracaoContabilDetalhe&)> arrange;
    std::function<ui::Control&(TF_ApuracaoContabilDetalhe&)> button;
    const char* message;  // empty: refused without a message
    const char* focused;  // the control that gets the focus, or empty
  };
  const Case cases[] = {
      {"ECD of an open assessment", 2, [&](TF_ApuracaoContabilDetalhe& f) { EXPECT_TRUE(ui::user::type(f.edtCaminhoECD, path)); },
       [](TF_ApuracaoContabilDetalhe& f) -> ui::Control& { return f.btnGerarECD; },
       "Operação não permitida! Não existe apuração fechada no período informado.", ""},
      {"ECD without a path (blanks)", 1, [&](TF_ApuracaoContabilDetalhe& f) { EXPECT_TRUE(ui::user::type(f.edtCaminhoECD, "  ")); },
       [](TF_ApuracaoContabilDetalhe& f) -> ui::Control& { return f.btnGerarECD; },
       "Operação não permitida! Informar o caminho do arquivo ECD.", "edtCaminhoECD"},
      {"substitute ECD without its term", 1,
       [&](TF_ApuracaoContabilDetalhe& f) {
         // The substitute purpose is set in the table behind the open window, and the refusal
         // still sees it.
         EXPECT_TRUE(ui::user::type(f.edtCaminhoECD, path));
         connection.execute("UPDATE APURACAO_CONTABIL SET ECD_FINALIDADE_ESCRITURACAO = '1' WHERE ID_APURACAO_CONTABIL = 1");
       },
       [](TF_ApuracaoContabilDetalhe& f) -> ui::Control& { return f.btnGerarECD; },
       "Operação não permitida!\rÉ necessário Informar o Termo de Verificação quando a Finalidade da Escrituração "
       "for Substituta.",
       ""},
      {"ECF of an open assessment", 2, [&](TF_ApuracaoContabilDetalhe& f) { EXPECT_TRUE(ui::user::type(f.edtCaminhoECF, path)); },
       [](TF_ApuracaoContabilDetalhe& f) -> ui::Control& { return f.btnGerarECF; },
       "A Apuração Contábil precisa estar fechada para gerar o arquivo do SPED ECF!", ""},
      {"ECF without a path", 1, [](TF_ApuracaoContabilDetalhe&) {},
       [](TF_ApuracaoContabilDetalhe& f) -> ui::Control& { return f.btnGerarECF; },
       "É necessário informar o Caminho! Por favor, verifique!", "edtCaminhoECF"},
      {"ECF of a layout this module does not generate", 1,
       [&](TF_ApuracaoContabilDetalhe& f) {
         // With the layout changed, the version refusal shows although the path is blank. The case
         // above, with layout 0011 and no path, shows that the version check comes first.
         connection.execute("UPDATE VERSAO_LEIAUTE_SPED SET VERSAO = '0099' WHERE VERSAO = '0011'");
         EXPECT_TRUE(ui::user::type(f.edtCaminhoECF, "  "));
       },
       [](TF_ApuracaoContabilDetalhe& f) -> ui::Control& { return f.btnGerarECF; },
       "Operação não permitida! Este módulo não gera a ECF na versão 0099 do leiaute.", ""},
      {"export of an open assessment", 2, [&](TF_ApuracaoContabilDetalhe& f) { EXPECT_TRUE(ui::user::type(f.edtCaminhoECD, path)); },
       [](TF_ApuracaoContabilDetalhe& f) -> ui::Control& { return f.btnExportarECD; }, "", ""},
      {"export with nothing stored", 1, [&](TF_ApuracaoContabilDetalhe& f) { EXPECT_TRUE(ui::user::type(f.edtCaminhoECF, path)); },
       [](TF_ApuracaoContabilDetalhe& f) -> ui::Control& { return f.btnExportarECF; },
       "Não foi encontrado o arquivo gerado para a transmissão do SPED ECF!", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    onAssessment(c.assessment, [&](TF_ApuracaoContabilDetalhe& f) {
      toClosingPage(f);
      c.arrange(f);
      // Messages are counted from here, so each case must add exactly one, or none when its
      // message is empty.
      const std::size_t before = host.messages().size();
      if (*c.message != '\0') host.answer(c.message, ui::ModalResult::Ok);
      ASSERT_TRUE(ui::user::click(c.button(f)));
      EXPECT_EQ(host.messages().size(), before + (*c.message != '\0' ? 1 : 0));
      if (*c.focused != '\0') {
        EXPECT_EQ(f.activeControl() == nullptr ? "" : f.activeControl()->name(), c.focused);
      }
      // After any refusal the ECF export button stays enabled and the progress form is hidden.
      EXPECT_TRUE(f.btnExportarECF.enabled());
      EXPECT_FALSE(f.TF_Mensagem.visible());
      leaveWithoutSaving(f);
    });
    // Restores the purpose and the layout version after every case, because two cases change
    // stored rows. The list then rereads them.
    connection.execute("UPDATE APURACAO_CONTABIL SET ECD_FINALIDADE_ESCRITURACAO = '0' WHERE ID_APURACAO_CONTABIL = 1");
    connection.execute("UPDATE VERSAO_LEIAUTE_SPED SET VERSAO = '0011' WHERE VERSAO = '0099'");
    list().MainTable.refresh();
  }
  EXPECT_TRUE(failures.empty());
  // No case wrote the file, and the host's busy depth is back to zero.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(host.busyDepth(), 0);
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(DetailClosingPage, LeavingTheStartDateSetsTheEndDateVersionsAndCsllGroup) {
  struct Case {
    const char* typed;
    const char* situation;      // ECF_SIT_ESPECIAL
    const char* situationDate;  // ECD_DATA_SIT_ESP
    db::Date end;
    std::vector<std::string> csllValues;
    const char* csll;
  };
  // A 2019 start with special situation 0 ends on 31/12/2019. Situation 9 with date 10/08/2019
  // ends the day before, 09/08/2019, while situation 2 ends on the date itself. From 2021 the CSLL
  // choices are 1, 4 and 3 with 1 set; for 2014 they are only S and N with N set.
  const Case cases[] = {
      {"15/03/2019", "0", "NULL", db::Date(2019, 12, 31), {"1", "2", "3"}, "2"},
      {"15/03/2019", "9", "'2019-08-10'", db::Date(2019, 8, 9), {"1", "2", "3"}, "2"},
      {"15/03/2019", "2", "'2019-08-10'", db::Date(2019, 8, 10), {"1", "2", "3"}, "2"},
      {"01/01/2021", "0", "NULL", db::Date(2021, 12, 31), {"1", "4", "3"}, "1"},
      {"01/01/2014", "0", "NULL", db::Date(2014, 12, 31), {"S", "N"}, "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " situation " + c.situation);
    // The situation and its date go straight into the SQL, so situationDate holds either a quoted
    // date or NULL.
    connection.execute(std::string("UPDATE APURACAO_CONTABIL SET ECF_SIT_ESPECIAL = ") + c.situation +
                       ", ECD_DATA_SIT_ESP = " + c.situationDate + " WHERE ID_APURACAO_CONTABIL = 2");
    list().MainTable.refresh();
    onAssessment(2, [&](TF_ApuracaoContabilDetalhe& f) {
      // Focus enters the start date and the date is typed. Moving the focus away is what sets the
      // end date, the versions and the CSLL group.
      ASSERT_TRUE(ui::user::focus(f.edtDataInicial));
      ASSERT_TRUE(ui::user::type(f.edtDataInicial, c.typed));
      ASSERT_TRUE(ui::user::focus(f.lkpCodQualificacaoCont));
      EXPECT_EQ(f.MainTable->fieldByName("DATA_FINAL").value(), db::Value(c.end));
      EXPECT_EQ(f.cxDBRadioCSLL.values(), c.csllValues);
      EXPECT_EQ(f.MainTable->fieldByName("ECF_IND_ALIQ_CSLL").asString(), c.csll);
      EXPECT_FALSE(f.txtVersaoECD.text().empty());
      EXPECT_FALSE(f.ecfVersion().empty());
      leaveWithoutSaving(f);
    });
  }
  // Leaving the date unchanged keeps the group and its value.
  onAssessment(2, [&](TF_ApuracaoContabilDetalhe& f) {
    // "3" is set first. Entering and leaving the date without typing must keep it.
    f.MainTable->fieldByName("ECF_IND_ALIQ_CSLL").setValue(std::string("3"));
    ASSERT_TRUE(ui::user::focus(f.edtDataInicial));
    ASSERT_TRUE(ui::user::focus(f.lkpCodQualificacaoCont));
    EXPECT_EQ(f.MainTable->fieldByName("ECF_IND_ALIQ_CSLL").asString(), "3");
    leaveWithoutSaving(f);
  });
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(DetailClosingPage, ChangingTheFormOfAssessmentAsksOnlyForTheBooksWithPeriods) {
  // One annual LACS row is added for assessment 2, which is made annual, so the form change meets
  // a book with periods.
  connection.execute(
      "INSERT INTO APURACAO_LACS (ID_APURACAO_LACS, ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL, "
      "ID_TIPO_LANCAMENTO_LACS) SELECT 1, 2, '2025-01-01', '2025-12-31', MIN(ID_TIPO_LANCAMENTO_LACS) "
      "FROM TIPO_LANCAMENTO_LACS");
  connection.execute("UPDATE APURACAO_CONTABIL SET ECF_FORMA_APURACAO = 'A' WHERE ID_APURACAO_CONTABIL = 2");
  list().MainTable.refresh();
  // Counts LACS rows of every assessment. Here that is only the row inserted above.
  auto lacsPeriods = [&] { return db::Query(connection, "SELECT COUNT(*) FROM APURACAO_LACS").scalar().asInt(); };
  onAssessment(2, [&](TF_ApuracaoContabilDetalhe& f) {
    db::Field& form = f.MainTable->fieldByName("ECF_FORMA_APURACAO");
    // The closing page is made active so that the return to the parameters page after a refusal
    // can be seen.
    f.PageControl1.setActivePage(&f.pgFechamento);
    host.answer("Já existe apuração Anual, deseja apagá-la para gerar de forma trimestral para LACS??",
                ui::ModalResult::No);
    // No aborts the field change with db::Abort. The value stays 'A', the LACS row stays, and the
    // parameters page becomes active.
    EXPECT_THROW(form.setValue(std::string("T")), db::Abort);
    EXPECT_EQ(form.asString(), "A");
    EXPECT_EQ(f.PageControl1.activePage(), &f.pgParametros);
    EXPECT_EQ(lacsPeriods(), 1);

    host.answer("Já existe apuração Anual, deseja apagá-la para gerar de forma trimestral para LACS??",
                ui::ModalResult::Yes);
    // Yes lets 'T' through and deletes the annual LACS row.
    form.setValue(std::string("T"));
    EXPECT_EQ(form.asString(), "T");
    EXPECT_EQ(lacsPeriods(), 0);
    leaveWithoutSaving(f);
  });
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(DetailClosingPage, InEnglishThePageAndItsMessagesAreEnglish) {
  // Language 3 is active before the detail opens, so captions and messages come in English.
  app.create<i18n::LanguageDispatcher>("siLangDispatcher_Main").setActiveLanguage(3);
  onAssessment(1, [&](TF_ApuracaoContabilDetalhe& f) {
    toClosingPage(f);
    EXPECT_EQ(f.B_ImprimirApuracao.caption(), "Reopen");
    EXPECT_EQ(f.btnGerarECD.caption(), "Generate");
    host.answer("The SPED ECF file was generated successfully!", ui::ModalResult::Ok);
    ASSERT_TRUE(ui::user::type(f.edtCaminhoECF, (folder.path() / "ECF.txt").string()));
    ASSERT_TRUE(ui::user::click(f.btnGerarECF));
    EXPECT_EQ(host.messages().back().caption, "Accounting Assessment");
    // The stored row changes behind the window: only the refusal reads it, nothing saves after.
    connection.execute("UPDATE APURACAO_CONTABIL SET ECD_FINALIDADE_ESCRITURACAO = '1' WHERE ID_APURACAO_CONTABIL = 1");
    ASSERT_TRUE(ui::user::type(f.edtCaminhoECD, (folder.path() / "ECD.txt").string()));
    host.answer("Operation not allowed!\rThe Verification Term must be given when the Purpose of the Bookkeeping is "
                "Substitute.",
                ui::ModalResult::Ok);
    // The refusal comes in English because the stored purpose is now substitute.
    ASSERT_TRUE(ui::user::click(f.btnGerarECD));
    leaveWithoutSaving(f);
  });
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(DetailClosingPage, NoOtherPageWithoutAStartDate) {
  // The new record's detail opens modally from the list's B_Novo below, so the handler has to be
  // set before the click.
  host.onModal("TF_ApuracaoContabilDetalhe", [&](ui::Form& form) {
    auto& f = static_cast<TF_ApuracaoContabilDetalhe&>(form);
    // With no start date, choosing page 3 of PageControl2 is refused with a message and the
    // general page stays active.
    f.MainTable->fieldByName("DATA_INICIAL").clear();
    host.answer("ATENÇÃO! Informe a data inicial.", ui::ModalResult::Ok);
    EXPECT_FALSE(ui::user::choose(f.PageControl2, 3));
    EXPECT_EQ(f.PageControl2.activePage(), &f.pgGerais);
    leaveWithoutSaving(f);
  });
  ASSERT_TRUE(ui::user::click(list().B_Novo));
  EXPECT_TRUE(host.unused().empty());
}

}  // namespace
}  // namespace apuracao::assessment::testing
