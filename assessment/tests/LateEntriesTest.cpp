// The late entries of the detail window driven as the user drives them, on
// the tiny demo company (assessment 2 of 2025 open): an entry of 2024 chosen
// in the search, given its reason, listed with its items and removed again;
// the search dates' checks; and an insertion the database refuses, which
// stores nothing and says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <string>

#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/tests/AssessmentFixture.h"
#include "data/RecordChanges.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/Query.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"
#include "assessment/tests/TinyCompanyWindows.h"

namespace apuracao::assessment::testing {
namespace {

// This is the prefix of the error box. The database's reason is expected after it.
constexpr const char* kFailed = "Não foi possível incluir o lançamento extemporâneo.";

class LateEntries : public TinyCompanyWindows {
 protected:
  // Opens the open assessment (2) on its late-entry page and runs `script`; the window is left without saving.
  void onLateEntries(const std::function<void(TF_ApuracaoContabilDetalhe&)>& script) {
    // Assessment 2 is the open one of 2025, and the late-entry page is tab index 2 of
    // PageControl2.
    onAssessment(2, [&](TF_ApuracaoContabilDetalhe& f) {
      EXPECT_TRUE(ui::user::choose(f.PageControl2, 2));
      script(f);
      // The window is closed without saving, so the tests check only what the window itself
      // stored.
      leaveWithoutSaving(f);
    });
  }

  // The search offers the entries of 2024; `chosen` receives the first one's key and the number offered.
  void chooseFirstEntry(std::int64_t& chosen, std::size_t& offered) {
    // The handler runs when the search form opens modally. It records how many entries were
    // offered and picks row 0.
    host.onModal("TF_PesquisaGlobal5", [&](ui::Form&) {
      offered = search.Query.recordCount();
      ASSERT_GT(offered, 0u);
      chosen = search.Query.valueAt(0, search.Query.fieldByName("ID")).asInt();
      ASSERT_TRUE(ui::user::selectRow(search.DBGrid1, 0));
      ASSERT_TRUE(ui::user::click(search.B_OK));
    });
  }

  // The search covers all of 2024, which lies wholly before the 2025 assessment, as the date
  // checks require.
  static void searchDates(TF_ApuracaoContabilDetalhe& f) {
    ASSERT_TRUE(ui::user::type(f.edtDataIniExtemporaneo, "01/01/2024"));
    ASSERT_TRUE(ui::user::type(f.edtDataFimExtemporaneo, "31/12/2024"));
  }

  // Late entries are counted in the database, not in the window.
  std::int64_t lateEntries(const std::string& where = "1 = 1") {
    return db::Query(connection, "SELECT COUNT(*) FROM LANCAMENTO_EXTEMPORANEO WHERE " + where).scalar().asInt();
  }

};

TEST_F(LateEntries, AnEntryIsMarkedWithItsReasonListedWithItsItemsAndUnmarked) {
  std::int64_t entry = 0;
  std::size_t offered = 0;
  onLateEntries([&](TF_ApuracaoContabilDetalhe& f) {
    searchDates(f);
    chooseFirstEntry(entry, offered);
    host.onModal("TF_MotivoLancamentoExtemporaneo", [&](ui::Form& form) {
      auto& reason = static_cast<TF_MotivoLancamentoExtemporaneo&>(form);
      ASSERT_TRUE(ui::user::type(reason.Memo1, "Nota fiscal recebida em atraso"));
      ASSERT_TRUE(ui::user::click(reason.btnConfirmar));
    });
    // The click opens the search and then the reason box, both answered by the handlers registered
    // above.
    ASSERT_TRUE(ui::user::click(f.B_InserirLancaExtemporaneo));
    const db::Dataset& listed = f.qryLancaExtemporaneo.dataset;
    ASSERT_EQ(listed.recordCount(), 1u);
    EXPECT_EQ(listed.fieldByName("ID_LANCAMENTO_CONTABIL").asInteger(), entry);
    EXPECT_EQ(listed.fieldByName("MOTIVO").asString(), "Nota fiscal recebida em atraso");
    // An accounting entry has at least one debit and one credit item.
    EXPECT_GE(f.qryItemLancaExtemporaneo.dataset.recordCount(), 2u);  // a debit and a credit at least

    // Marked once: the search no longer offers it; a cancelled reason stores nothing.
    std::size_t offeredAgain = 0;
    std::int64_t other = 0;
    // The second search returns a different first entry, because the marked one is no longer
    // offered.
    chooseFirstEntry(other, offeredAgain);
    host.onModal("TF_MotivoLancamentoExtemporaneo", [&](ui::Form& form) {
      ASSERT_TRUE(ui::user::click(static_cast<TF_MotivoLancamentoExtemporaneo&>(form).btnCancelar));
    });
    ASSERT_TRUE(ui::user::click(f.B_InserirLancaExtemporaneo));
    // The count has dropped by exactly one: only the marked entry left the offer.
    EXPECT_EQ(offeredAgain, offered - 1);
    EXPECT_EQ(listed.recordCount(), 1u);

    // The removal asks for confirmation, and the scripted Yes lets it go ahead.
    host.answer("Atenção! Tem certeza que deseja excluir o registro selecionado?", ui::ModalResult::Yes);
    ASSERT_TRUE(ui::user::click(f.B_ExcluirLancaExtemporaneo));
    EXPECT_EQ(listed.recordCount(), 0u);
  });
  EXPECT_TRUE(failures.empty()) << failures.front();
  // No late entry remains for assessment 2 after the removal.
  EXPECT_EQ(lateEntries("ID_APURACAO_CONTABIL = 2"), 0);
  // The accounting entry itself survives, so removal only unmarks it.
  EXPECT_EQ(db::Query(connection, "SELECT COUNT(*) FROM LANCAMENTO_CONTABIL WHERE ID_LANCAMENTO_CONTABIL = " +
                                      std::to_string(entry))
                .scalar()
                .asInt(),
            1);
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(LateEntries, AnInsertionTheDatabaseRefusesStoresNothingAndSaysWhy) {
  std::int64_t entry = 0;
  std::size_t offered = 0;
  onLateEntries([&](TF_ApuracaoContabilDetalhe& f) {
    searchDates(f);
    chooseFirstEntry(entry, offered);
    host.onModal("TF_MotivoLancamentoExtemporaneo", [&](ui::Form& form) {
      // Another desk marks the same entry for the closed year meanwhile.
      connection.execute("INSERT INTO LANCAMENTO_EXTEMPORANEO (ID_LANCAMENTO_EXTEMPORANEO, ID_APURACAO_CONTABIL,"
                         " ID_LANCAMENTO_CONTABIL, MOTIVO) VALUES (900, 1, " + std::to_string(entry) + ", 'outro')");
      // Confirming the reason now tries to mark an entry the other insert already marked for
      // assessment 1.
      ASSERT_TRUE(ui::user::click(static_cast<TF_MotivoLancamentoExtemporaneo&>(form).btnConfirmar));
    });
    // Boxes are answered Ok automatically only while the refused insertion runs. Afterwards, any
    // unscripted box is again unexpected.
    host.answerOkBoxes(true);
    ASSERT_TRUE(ui::user::click(f.B_InserirLancaExtemporaneo));
    host.answerOkBoxes(false);
    EXPECT_EQ(f.qryLancaExtemporaneo.dataset.recordCount(), 0u);
  });
  const auto said = std::ranges::find_if(host.messages(), [](const ui::MessageRequest& m) {
    return m.text.starts_with(kFailed);
  });
  ASSERT_NE(said, host.messages().end());
  const ui::MessageRequest& shown = *said;
  EXPECT_EQ(shown.icon, ui::MessageIcon::Error);
  // The text must be longer than the prefix plus one separator character, so some reason from the
  // database follows it.
  EXPECT_GT(shown.text.size(), std::string(kFailed).size() + 1);  // the database's reason follows
  // The refused insertion left nothing for assessment 2.
  EXPECT_EQ(lateEntries("ID_APURACAO_CONTABIL = 2"), 0);
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(LateEntries, TheSearchDatesMustLieBeforeTheAssessment) {
  struct Case {
    const char* start;
    const char* end;
    const char* message;
  };
  // A case with an empty end checks only the start date. The other cases type a start first and
  // check the end.
  const Case cases[] = {
      {"01/01/2025", "", "Atenção! A Data Inicial deve ser menor que a Data Inicial da Apuração. Por favor, verifique!"},
      {"01/06/2024", "31/05/2024", "Atenção! A Data Final não pode ser menor que a Data Inicial. Por favor, verifique!"},
      {"01/06/2024", "01/01/2025",
       "Atenção! A Data Final deve ser menor que a Data Inicial da Apuração. Por favor, verifique!"},
  };
  onLateEntries([&](TF_ApuracaoContabilDetalhe& f) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.message);
      host.answer(c.message, ui::ModalResult::Ok);
      ui::DateEdit& refused = *c.end == '\0' ? f.edtDataIniExtemporaneo : f.edtDataFimExtemporaneo;
      if (*c.end != '\0') {
        ASSERT_TRUE(ui::user::type(f.edtDataIniExtemporaneo, c.start));
      }
      ASSERT_TRUE(ui::user::type(refused, *c.end == '\0' ? c.start : c.end));
      // Focus returns to the refused field, so the user can correct it at once.
      EXPECT_EQ(f.focusedControl(), &refused);
      // All dates are cleared, so one case's dates cannot trip the checks of the next.
      ASSERT_TRUE(ui::user::type(refused, ""));
      ASSERT_TRUE(ui::user::type(f.edtDataFimExtemporaneo, ""));
      ASSERT_TRUE(ui::user::type(f.edtDataIniExtemporaneo, ""));
    }
    // Adding needs both dates.
    host.answer("Atenção! É necessário preencher a Data Início e Data Fim da pesquisa. Por favor, verifique!",
                ui::ModalResult::Ok);
    // With both dates empty, adding is refused with the scripted message, and no search opens.
    ASSERT_TRUE(ui::user::click(f.B_InserirLancaExtemporaneo));
  });
  // None of the refused actions stored a late entry.
  EXPECT_EQ(lateEntries("ID_APURACAO_CONTABIL = 2"), 0);
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_TRUE(host.unused().empty());
}

}  // namespace
}  // namespace apuracao::assessment::testing
