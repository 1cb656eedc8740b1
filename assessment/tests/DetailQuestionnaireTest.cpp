// The detail window's questionnaire pages and the verification term: the
// RTT/FCONT rule, the program page following "PJ Habilitada", the "other
// benefits" indicator by ECF layout, the term panel by the ECD's purpose, and
// the term file attached and removed at once, with the row and the record
// agreeing afterwards and a failure leaving both as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/tests/AssessmentFixture.h"
#include "data/RecordChanges.h"
#include "platform/db/Dataset.h"
#include "platform/db/testing/StatementCountdown.h"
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
using assessment::testing::storeFile;
using db::testing::ArmedCountdown;
using db::testing::isHealthy;
using db::testing::StatementCountdown;
using db::testing::sweepStatementFaults;

namespace {

// Start of every error message about attaching the term; the specific reason is appended right
// after the final period, with no space.
constexpr const char* kAttachFailed = "Ocorreu um erro ao anexar o arquivo. Por favor verifique.";

// Assessment 7 of company 1 that saves without objections: a substitute ECD
// with its term signer and reason, the accountant as legal representative.
struct DetailSession {
  // Members are initialised in declaration order; `host` must come before `app`, which is built on
  // it.
  db::Connection connection = assessmentDatabase();
  ui::ScriptedHost host;
  ui::Application app{host, "Teste"};

  // Extra columns and values are appended to the base set, so the caller's lists must match in
  // count and order. ECF_TIP_ESC_PRE and ECF_IND_REC_RECEITA stay NULL unless overridden.
  explicit DetailSession(const std::string& columns = {}, const std::string& values = {}) {
    std::string allColumns =
        "DATA_INICIAL, DATA_FINAL, ECF_CONTADOR_RESP_LEGAL, ECD_FINALIDADE_ESCRITURACAO, "
        "ECD_RESP_TERMO_COD_QUALIF, CODIGO_MOTIVO_SUBSTITUICAO, ECF_TIP_ESC_PRE, ECF_IND_REC_RECEITA";
    std::string allValues = "'2015-01-01', '2015-12-31', 'S', 1, '920', '001', NULL, NULL";
    if (!columns.empty()) allColumns.append(", ").append(columns);
    if (!values.empty()) allValues.append(", ").append(values);
    insertAssessment(connection, 7, 1, allColumns, allValues);
    // Calls PKG_KORVA.SET_EMPRESA with 1, the company the row was inserted for.
    connection.call("PKG_KORVA.SET_EMPRESA", {1});
  }

  // Opens assessment 7 in the detail window and runs `script` there.
  void inDetail(const std::function<void(TF_ApuracaoContabilDetalhe&)>& script) {
    // The list window is created once per session, so later calls reuse it and its current row.
    if (list == nullptr) {
      list = &app.create<TF_ApuracaoContabil>("F_ApuracaoContabil", connection);
      list->show();
    }
    // The handler must exist before B_Altera is clicked, since the detail window opens modally
    // during that click.
    host.onModal("TF_ApuracaoContabilDetalhe",
                 [&](ui::Form& form) { script(static_cast<TF_ApuracaoContabilDetalhe&>(form)); });
    ASSERT_TRUE(ui::user::click(list->B_Altera));
  }
  // The error boxes shown so far.
  [[nodiscard]] std::vector<std::string> errors() const {
    // Filters every message shown since the session began down to error boxes, so counts grow
    // across inDetail calls.
    std::vector<std::string> texts;
    for (const ui::MessageRequest& message : host.messages())
      if (message.icon == ui::MessageIcon::Error) texts.push_back(message.text);
    return texts;
  }

  TF_ApuracaoContabil* list = nullptr;
};

void leaveWithoutSaving(DetailSession& s, TF_ApuracaoContabilDetalhe& f) {
  // The discard question is answered only when the record has pending or changed data. Otherwise
  // no question appears, and an unused answer would make host.unused() checks fail.
  if (f.MainTable->updatesPending() || apuracao::data::RegistroAlterado(f.MainTable))
    s.host.answer(TF_ApuracaoContabilDetalhe::IDS_1, ui::ModalResult::No);
  ASSERT_TRUE(ui::user::click(f.B_Sair));
}

// A snapshot of the whole row of assessment 7, compared before and after a failing action.
std::vector<db::Value> assessmentRow(db::Connection& connection) {
  db::Query query(connection, "SELECT * FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = 7");
  query.open();
  return query.row();
}

std::string storedText(db::Connection& connection, const std::string& column) {
  const db::Value value = storedValue(connection, 7, column);
  if (value.isNull()) return "(null)";
  // Blobs are returned as their bytes, so file contents compare as text; NULL becomes "(null)".
  if (value.type() == db::ValueType::Blob) return {value.asBlob().bytes.begin(), value.asBlob().bytes.end()};
  return value.asText();
}

struct TermFile {
  // The process id in the name keeps concurrent test processes from writing the same file.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("termo-" + std::to_string(::getpid()) + ".rtf");
  explicit TermFile(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  ~TermFile() { std::filesystem::remove(path); }
  // Not copyable, so the file is removed by one destructor only.
  TermFile(const TermFile&) = delete;
  TermFile& operator=(const TermFile&) = delete;
};

}  // namespace

TEST(DetailQuestionnaire, WithRttChosenAChangeOfTheFourIndicatorsEmptiesTheFcontDifference) {
  struct Case {
    const char* rtt;
    const char* changed;  // the group the user picks in
    int item;
    const char* expected;
  };
  // With RTT "S", a pick in one of the four indicators clears ECF_DIF_FCONT. With RTT "N", the
  // field keeps its stored or picked value.
  const Case cases[] = {
      {"S", "rdgECF_IND_DEREX", 0, "(null)"},
      {"S", "rdgECF_IND_PR_TRANSF", 0, "(null)"},
      {"S", "cxDBRadioDifFCont", 1, "(null)"},                   // not even the user's own pick stays
      {"S", "rdgEntidadeIntegranteGrupoMultinacional", 0, "S"},  // not one of the four
      {"N", "rdgECF_IND_DEREX", 0, "S"},
      {"N", "cxDBRadioDifFCont", 1, "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rtt) + " " + c.changed);
    DetailSession s("ECF_OPT_EXT_RTT, ECF_DIF_FCONT, ECF_IND_DEREX, ECF_IND_PR_TRANSF, ECF_IND_PAIS_A_PAIS",
                    std::string("'").append(c.rtt).append("', 'S', 'N', 'N', 'N'"));
    s.inDetail([&](TF_ApuracaoContabilDetalhe& f) {
      ASSERT_TRUE(ui::user::choose(f.PageControl2, f.pgQuestionario.pageIndex()));
      // Looks the radio group up by its name; null when no control has it.
      auto* group = f.find<ui::DBRadioGroup>(c.changed);
      ASSERT_NE(group, nullptr);
      ASSERT_TRUE(ui::user::choose(*group, c.item));
      const db::Field& difference = f.MainTable->fieldByName("ECF_DIF_FCONT");
      EXPECT_EQ(difference.isNull() ? "(null)" : difference.asString(), c.expected);
      // The FCONT group shows no item when the field is NULL, otherwise the item holding the
      // expected value.
      EXPECT_EQ(f.cxDBRadioDifFCont.itemIndex(),
                difference.isNull() ? -1 : f.cxDBRadioDifFCont.indexOfValue(c.expected));
      leaveWithoutSaving(s, f);
    });
  }
}

TEST(DetailQuestionnaire, RttIsOnlyEnforcedWhileTheRecordIsEdited) {
  DetailSession s("ECF_OPT_EXT_RTT, ECF_DIF_FCONT", "'S', 'S'");
  s.inDetail([&](TF_ApuracaoContabilDetalhe& f) {
    f.MainTable->cancel();  // browsing: the groups only show the row
    // The handler is called directly while browsing and must leave ECF_DIF_FCONT as stored.
    f.cxDBRadioOptRTTPropertiesChange();
    EXPECT_EQ(f.MainTable->fieldByName("ECF_DIF_FCONT").asString(), "S");
    // Nothing was edited, so B_Sair asks no question.
    ASSERT_TRUE(ui::user::click(f.B_Sair));
  });
}

TEST(DetailQuestionnaire, TheProgramPageFollowsPjHabilitada) {
  for (const char* stored : {"S", "N"}) {
    SCOPED_TRACE(stored);
    DetailSession s("ECF_IND_PJ_HAB", std::string("'") + stored + "'");
    s.inDetail([&](TF_ApuracaoContabilDetalhe& f) {
      // The program tab follows the stored "PJ Habilitada" value when the window opens.
      EXPECT_EQ(f.tbsInformacoesPrograma.tabVisible(), std::string(stored) == "S");
      EXPECT_EQ(f.lblPJHab.caption() + " " + f.lblPJHab2.caption(),
                "PJ Habilitada ao Repes, Recap, Padis, Reidi, Recine, Retid, Óleo Bunker, Reporto, RET II, RET "
                "PMCMV/PCVA, RET EEI, EBAS Imune, Repetro-Industrialização, Repetro-Nacional, Repetro-Permanente e "
                "Repetro-Temporário");
      ASSERT_TRUE(ui::user::choose(f.PageControl2, f.pgQuestionario.pageIndex()));
      // Item 0 stores "S" and shows the program tab; item 1 below stores "N" and hides it again.
      ASSERT_TRUE(ui::user::choose(f.cxDBRadioPJHab, 0));
      EXPECT_TRUE(f.tbsInformacoesPrograma.tabVisible());
      ASSERT_TRUE(ui::user::choose(f.PageControl2, f.tbsInformacoesPrograma.pageIndex()));
      ASSERT_TRUE(ui::user::choose(f.RdG_IND_REPES, 0));
      EXPECT_EQ(f.MainTable->fieldByName("IND_REPES").asString(), "S");
      ASSERT_TRUE(ui::user::choose(f.PageControl2, f.pgQuestionario.pageIndex()));
      ASSERT_TRUE(ui::user::choose(f.cxDBRadioPJHab, 1));
      EXPECT_FALSE(f.tbsInformacoesPrograma.tabVisible());
      EXPECT_EQ(f.MainTable->fieldByName("ECF_IND_PJ_HAB").asString(), "N");
      leaveWithoutSaving(s, f);
    });
  }
}

TEST(DetailQuestionnaire, OtherBenefitsAreOfferedUpToEcfLayoutNine) {
  const std::pair<const char*, bool> cases[] = {
      {"0009", true}, {"0001", true}, {"0010", false}, {"0011", false}, {"", false},  // no start date, no layout
      {"7.x", true},                                                                  // no number: counts as 0
  };
  DetailSession s;
  s.inDetail([&](TF_ApuracaoContabilDetalhe& f) {
    for (const auto& [version, shown] : cases) {
      // Each version is tried on the same window, so each call must set both controls' visibility,
      // hiding as well as showing.
      f.showOtherBenefits(version);
      EXPECT_EQ(f.Lbl_Outros.visible(), shown) << version;
      EXPECT_EQ(f.RdG_IND_OUTROS.visible(), shown) << version;
    }
    ASSERT_TRUE(ui::user::click(f.B_Sair));
  });
}

TEST(DetailQuestionnaire, TheTermPanelShowsForASubstituteBookkeepingOnly) {
  DetailSession s;
  s.inDetail([&](TF_ApuracaoContabilDetalhe& f) {
    // Ends on 1 again, to check the panel comes back after being hidden.
    for (const auto& [item, shown] : {std::pair{1, true}, {0, false}, {-1, false}, {1, true}}) {
      f.rdgRetificadoraECD.setItemIndex(item);
      f.rdgRetificadoraECDClick();
      EXPECT_EQ(f.pnlECDRespTermo.visible(), shown) << item;
    }
    EXPECT_EQ(f.cmbMotivoSubstituicao.values(), (std::vector<std::string>{"001", "002", "003", "004", "005", "099"}));
    // The combo shows the stored reason '001' of the session row with its description.
    EXPECT_EQ(f.cmbMotivoSubstituicao.text(), "001 Mudanças de saldos das contas");
    EXPECT_EQ(f.lkpUFRespTermo.items().empty(), false);
    for (const std::string& state : f.lkpUFRespTermo.items()) EXPECT_NE(state, "EX");
    EXPECT_EQ(f.opnTermo.filter(), "RTF Files|*.rtf");
    leaveWithoutSaving(s, f);
  });
}

TEST(DetailQuestionnaire, TheTermFileIsStoredAtOnceAndTheNextSaveStillFindsTheRow) {
  DetailSession s("ECD_NOME_ARQUIVO_RTF", "'antigo.rtf'");
  // Stores an old term file, matching the stored name 'antigo.rtf', before the window opens.
  storeFile(s.connection, 7, "ECD_ARQUIVO_RTF", "{\\rtf1 antigo}");
  const TermFile term("{\\rtf1 termo de verificação}");
  s.inDetail([&](TF_ApuracaoContabilDetalhe& f) {
    ASSERT_TRUE(ui::user::choose(f.PageControl1, f.pgFechamento.pageIndex()));
    f.pnlECDRespTermo.setVisible(true);                              // whatever the purpose group shows
    ASSERT_TRUE(ui::user::type(f.edtNomeRespTermo, "Maria Souza"));  // pending, not stored by the attach

    // The file dialog's answer is set before the button that opens it is clicked.
    s.host.chooseFile(term.path.string());
    ASSERT_TRUE(ui::user::click(f.btnBuscarTermo));
    EXPECT_EQ(s.host.dialogs().back().filter, "RTF Files|*.rtf");
    // The attach writes the file and its name to the row at once. The responsible's name typed
    // before it stays only in the record, still in Edit.
    EXPECT_EQ(storedText(s.connection, "ECD_ARQUIVO_RTF"), "{\\rtf1 termo de verificação}");
    EXPECT_EQ(storedText(s.connection, "ECD_NOME_ARQUIVO_RTF"), term.path.filename().string());
    EXPECT_EQ(storedText(s.connection, "ECD_RESP_TERMO_NOME"), "(null)");
    EXPECT_EQ(f.edtNomeArquivo.text(), term.path.filename().string());
    EXPECT_EQ(f.MainTable->state(), db::DatasetState::Edit);
    EXPECT_EQ(f.MainTable->fieldByName("ECD_RESP_TERMO_NOME").asString(), "Maria Souza");

    ASSERT_TRUE(ui::user::click(f.B_Grava));  // the changed-record rule still finds the row
  });
  EXPECT_EQ(s.errors(), std::vector<std::string>{});
  // The later save stores the typed name and keeps the attached file and name.
  EXPECT_EQ(storedText(s.connection, "ECD_RESP_TERMO_NOME"), "Maria Souza");
  EXPECT_EQ(storedText(s.connection, "ECD_NOME_ARQUIVO_RTF"), term.path.filename().string());
  EXPECT_EQ(storedText(s.connection, "ECD_ARQUIVO_RTF"), "{\\rtf1 termo de verificação}");

  s.inDetail([&](TF_ApuracaoContabilDetalhe& f) {
    ASSERT_TRUE(ui::user::choose(f.PageControl1, f.pgFechamento.pageIndex()));
    f.pnlECDRespTermo.setVisible(true);
    // Removal clears the stored file and name at once, and the name box is emptied.
    ASSERT_TRUE(ui::user::click(f.btnExcluirTermo));
    EXPECT_EQ(storedText(s.connection, "ECD_ARQUIVO_RTF"), "(null)");
    EXPECT_EQ(storedText(s.connection, "ECD_NOME_ARQUIVO_RTF"), "(null)");
    EXPECT_EQ(f.edtNomeArquivo.text(), "");
    // Cancelling the edit keeps what is stored.
    leaveWithoutSaving(s, f);
  });
  EXPECT_EQ(s.errors(), std::vector<std::string>{});
  EXPECT_TRUE(s.host.unused().empty());
}

TEST(DetailQuestionnaire, ATermThatCannotBeStoredLeavesTheRowAndTheRecordAsTheyWere) {
  struct Case {
    const char* what;
    std::function<void(DetailSession&, TF_ApuracaoContabilDetalhe&)> click;
    const char* message;
  };
  const TermFile term("{\\rtf1 novo}");
  const Case cases[] = {
      {"unreadable file",
       [](DetailSession& s, TF_ApuracaoContabilDetalhe& f) {
         s.host.chooseFile("/nonexistent/termo.rtf");
         ASSERT_TRUE(ui::user::click(f.btnBuscarTermo));
       },
       "Ocorreu um erro ao anexar o arquivo. Por favor verifique.Não foi possível ler o arquivo."},
      {"name changed by another user",
       [&term](DetailSession& s, TF_ApuracaoContabilDetalhe& f) {
         // Another session's change to the stored name makes the attach refuse the row. The name
         // is put back afterwards so the final save finds the row unchanged.
         s.connection.execute("UPDATE APURACAO_CONTABIL SET ECD_NOME_ARQUIVO_RTF = 'outro.rtf'");
         s.host.chooseFile(term.path.string());
         ASSERT_TRUE(ui::user::click(f.btnBuscarTermo));
         s.connection.execute("UPDATE APURACAO_CONTABIL SET ECD_NOME_ARQUIVO_RTF = 'antigo.rtf'");
       },
       "Ocorreu um erro ao anexar o arquivo. Por favor verifique.O registro foi alterado por outro usuário."},
      {"removal on a changed row",
       [](DetailSession& s, TF_ApuracaoContabilDetalhe& f) {
         s.connection.execute("UPDATE APURACAO_CONTABIL SET ECD_NOME_ARQUIVO_RTF = 'outro.rtf'");
         ASSERT_TRUE(ui::user::click(f.btnExcluirTermo));
         s.connection.execute("UPDATE APURACAO_CONTABIL SET ECD_NOME_ARQUIVO_RTF = 'antigo.rtf'");
       },
       "Ocorreu um erro ao excluir o arquivo anexado. Por favor verifique.O registro foi alterado por outro "
       "usuário."},
      {"the record's own check refuses the post",
       [&term](DetailSession& s, TF_ApuracaoContabilDetalhe& f) {
         // Being closed as annual without a monthly estimate.
         db::Field& form = f.MainTable->fieldByName("ECF_FORMA_APURACAO");
         // The three fields are set to a state the record's own check refuses, then restored after
         // the click so the save below passes.
         db::Field& estimate = f.MainTable->fieldByName("ECF_MES_BAL_RED");
         db::Field& closing = f.MainTable->fieldByName("DATA_FECHAMENTO");
         const db::Value formerForm = form.value();
         const db::Value estimated = estimate.value();
         form.setValue("A");
         estimate.clear();
         closing.setValue(db::Date(2016, 1, 15));
         s.host.chooseFile(term.path.string());
         ASSERT_TRUE(ui::user::click(f.btnBuscarTermo));
         form.setValue(formerForm);
         estimate.setValue(estimated);
         closing.clear();
       },
       "Se Forma de Apuração igual \"Anual\" a forma de apuração da estivativa mensal deve ser informada!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DetailSession s("ECD_NOME_ARQUIVO_RTF", "'antigo.rtf'");
    storeFile(s.connection, 7, "ECD_ARQUIVO_RTF", "{\\rtf1 antigo}");
    const std::vector<db::Value> before = assessmentRow(s.connection);
    // Message boxes are answered Ok automatically, so the error box needs no prepared answer.
    s.host.answerOkBoxes(true);
    s.inDetail([&](TF_ApuracaoContabilDetalhe& f) {
      ASSERT_TRUE(ui::user::choose(f.PageControl1, f.pgFechamento.pageIndex()));
      f.pnlECDRespTermo.setVisible(true);
      c.click(s, f);
      EXPECT_EQ(s.errors(), std::vector<std::string>{c.message});
      // The row is unchanged, so a failed attach writes no part of the file or the name.
      EXPECT_EQ(assessmentRow(s.connection), before);
      EXPECT_EQ(f.edtNomeArquivo.text(), "antigo.rtf");
      EXPECT_EQ(f.MainTable->state(), db::DatasetState::Edit);
      ASSERT_TRUE(ui::user::click(f.B_Grava));  // the record still agrees with the row
    });
    // The save added no error to the one from the attach.
    EXPECT_EQ(s.errors().size(), 1u);
    EXPECT_EQ(storedText(s.connection, "ECD_NOME_ARQUIVO_RTF"), "antigo.rtf");
    // The connection must be left usable after the refused write.
    EXPECT_TRUE(isHealthy(s.connection));
  }
}

TEST(DetailQuestionnaire, AFailingStatementDuringTheAttachLeavesNothingHalfWritten) {
  const TermFile term("{\\rtf1 novo}");
  std::unique_ptr<DetailSession> session;
  std::vector<db::Value> before;
  // The first callback throws when the attach reported an error; the second then checks that
  // failed run. The count it returns is expected above 1.
  const int statements = sweepStatementFaults(
      [&](StatementCountdown& countdown) {
        // Each run starts from a fresh session, kept outside the callback so the last one can be
        // inspected after the sweep.
        session = std::make_unique<DetailSession>("ECD_NOME_ARQUIVO_RTF", "'antigo.rtf'");
        DetailSession& s = *session;
        storeFile(s.connection, 7, "ECD_ARQUIVO_RTF", "{\\rtf1 antigo}");
        before = assessmentRow(s.connection);
        s.host.answerOkBoxes(true);
        s.inDetail([&](TF_ApuracaoContabilDetalhe& f) {
          ASSERT_TRUE(ui::user::choose(f.PageControl1, f.pgFechamento.pageIndex()));
          f.pnlECDRespTermo.setVisible(true);
          s.host.chooseFile(term.path.string());
          {
            // The countdown is armed only around the attach click, so setup statements and the
            // window's opening are never failed.
            const ArmedCountdown armed(s.connection, countdown);
            ASSERT_TRUE(ui::user::click(f.btnBuscarTermo));
          }
          // No error means no statement of the attach failed this run; the window is simply left.
          if (s.errors().empty()) return leaveWithoutSaving(s, f);
          EXPECT_EQ(f.edtNomeArquivo.text(), "antigo.rtf");
          EXPECT_EQ(f.MainTable->state(), db::DatasetState::Edit);
          leaveWithoutSaving(s, f);
        });
        // The failure surfaced as the attach message.
        if (!s.errors().empty()) throw std::runtime_error(s.errors()[0]);
      },
      [&](const StatementCountdown&) {
        DetailSession& s = *session;
        EXPECT_TRUE(s.errors().at(0).starts_with(kAttachFailed)) << s.errors().at(0);
        // Whichever statement failed, the row is exactly as before the attach.
        EXPECT_EQ(assessmentRow(s.connection), before);
        EXPECT_TRUE(isHealthy(s.connection));
      });
  EXPECT_GT(statements, 1);
  // The run where nothing failed stored the new file.
  EXPECT_EQ(storedText(session->connection, "ECD_ARQUIVO_RTF"), "{\\rtf1 novo}");
}

TEST(DetailQuestionnaire, TheTermsMessagesFollowTheLanguage) {
  DetailSession s;
  // After this language is set, the attach message and the reason combo are expected in English.
  s.app.create<apuracao::i18n::LanguageDispatcher>("siLangDispatcher_Main").setActiveLanguage(3);
  s.host.answerOkBoxes(true);
  s.inDetail([&](TF_ApuracaoContabilDetalhe& f) {
    ASSERT_TRUE(ui::user::choose(f.PageControl1, f.pgFechamento.pageIndex()));
    f.pnlECDRespTermo.setVisible(true);
    s.host.chooseFile("/nonexistent/termo.rtf");
    ASSERT_TRUE(ui::user::click(f.btnBuscarTermo));
    EXPECT_EQ(f.cmbMotivoSubstituicao.text(), "001 Changes of account balances");
    ASSERT_TRUE(ui::user::click(f.B_Sair));
  });
  EXPECT_EQ(s.errors(), std::vector<std::string>{
                            "An error occurred while attaching the file. Please check.The file could not be read."});
}

TEST(DetailQuestionnaire, ANewAssessmentTakesItsTermOnlyOnceSaved) {
  DetailSession s;
  s.host.answerOkBoxes(true);
  const TermFile term("{\\rtf1 novo}");
  auto& list = s.app.create<TF_ApuracaoContabil>("F_ApuracaoContabil", s.connection);
  list.show();
  s.host.onModal("TF_ApuracaoContabilDetalhe", [&](ui::Form& form) {
    auto& f = static_cast<TF_ApuracaoContabilDetalhe&>(form);
    ASSERT_TRUE(ui::user::choose(f.PageControl1, f.pgFechamento.pageIndex()));
    f.pnlECDRespTermo.setVisible(true);
    s.host.chooseFile(term.path.string());
    ASSERT_TRUE(ui::user::click(f.btnBuscarTermo));
    // A new record stays in Insert, and the attach stores nothing and leaves the name box empty.
    EXPECT_EQ(f.MainTable->state(), db::DatasetState::Insert);
    EXPECT_EQ(f.edtNomeArquivo.text(), "");
    leaveWithoutSaving(s, f);
  });
  ASSERT_TRUE(ui::user::click(list.B_Novo));
  // The attach is refused because the assessment has not yet been saved, with that reason appended
  // to the attach message.
  EXPECT_EQ(s.errors(), std::vector<std::string>{"Ocorreu um erro ao anexar o arquivo. Por favor verifique.A apuração "
                                                 "ainda não foi gravada. Grave-a antes de anexar o termo."});
  db::Query stored(s.connection, "SELECT COUNT(*) FROM APURACAO_CONTABIL WHERE ECD_ARQUIVO_RTF IS NOT NULL");
  // No assessment row holds a term file, so the refused attach wrote nothing.
  EXPECT_EQ(stored.scalar().asInt(), 0);
}
