// The partners (Y600) of the detail window driven as the user drives them, on
// the tiny demo company (assessment 1 of 2024 closed with two partners, 2 of
// 2025 open without any): the partner window's defaults, checks and
// qualification lists, and a partner added, changed and removed.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <set>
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

// Fixture for the partner page of the detail window. The base's leaveWithoutSaving is brought in
// by the using-declaration, because declaring the static overload below would otherwise hide it.
class DetailPartners : public TinyCompanyWindows {
 protected:
  using TinyCompanyWindows::leaveWithoutSaving;
  // Opens assessment `id` on its partner page and runs `script`; the window is then left without saving.
  void onPartners(std::int64_t id, const std::function<void(TF_ApuracaoContabilDetalhe&)>& script) {
    // Page 1 of pagGeraisIdentificacaoAssinantes holds the partner grid and its buttons.
    onAssessment(id, [&](TF_ApuracaoContabilDetalhe& f) {
      EXPECT_TRUE(ui::user::choose(f.pagGeraisIdentificacaoAssinantes, 1));
      script(f);
      leaveWithoutSaving(f);
    });
  }

  // Runs `script` in the partner window of a new partner of the open assessment.
  void onNewPartner(const std::function<void(TF_ApuracaoContabilY600&)>& script) {
    // Always on assessment 2, the open one. The handler is registered before the add button is
    // clicked, so `script` runs inside the new partner's modal window.
    onPartners(2, [&](TF_ApuracaoContabilDetalhe& f) {
      host.onModal("TF_ApuracaoContabilY600", [&](ui::Form& w) { script(static_cast<TF_ApuracaoContabilY600&>(w)); });
      ASSERT_TRUE(ui::user::click(f.btnAdicionarY600));
    });
  }

  // Leaves the partner window discarding its edit: the question IDS_1 is answered No in advance,
  // then B_Sair is clicked.
  static void leaveWithoutSaving(ui::ScriptedHost& host, TF_ApuracaoContabilY600& w) {
    host.answer(TF_ApuracaoContabilY600::IDS_1, ui::ModalResult::No);
    ASSERT_TRUE(ui::user::click(w.B_Sair));
  }

  // Counts the stored partners of an assessment straight from the table, beside the window.
  std::int64_t partnersOf(std::int64_t assessment) {
    db::Query q(connection, "SELECT COUNT(*) FROM APURACAO_CONTABIL_SOCIOS WHERE ID_APURACAO_CONTABIL = :id");
    q.setParam("id", assessment);
    return q.scalar().asInt();
  }

};

TEST_F(DetailPartners, APartnerIsAddedChangedAndRemoved) {
  onPartners(2, [&](TF_ApuracaoContabilDetalhe& f) {
    EXPECT_EQ(f.Q_Y600.dataset.recordCount(), 0u);
    host.onModal("TF_ApuracaoContabilY600", [&](ui::Form& form) {
      auto& w = static_cast<TF_ApuracaoContabilY600&>(form);
      db::Dataset& row = *w.MainTable;
      // A new partner: Brazil, a person, every amount 0.
      EXPECT_EQ(row.fieldByName("PAIS_CODIGO_SISCOMEX").asInteger(), 105);
      EXPECT_FALSE(row.fieldByName("PAIS_DESCRICAO").asString().empty());
      EXPECT_EQ(row.fieldByName("IND_QUALIF").asString(), "PF");
      // The percentage field shows four decimals and the amounts two; the first letter 'P' selects
      // which format is expected.
      for (const char* zero : {"PERC_CAP_TOT", "VL_REM_TRAB", "VL_IR_RET"})
        EXPECT_EQ(row.fieldByName(zero).displayText(), zero[0] == 'P' ? "0,0000" : "0,00") << zero;
      ASSERT_TRUE(ui::user::type(w.edtCNPJ_CPF, "52998224725"));
      ASSERT_TRUE(ui::user::typeKeys(w.edtNome, "joão"));
      // Item 0 of the qualification list is stored as QUALIF "01" (checked below).
      ASSERT_TRUE(ui::user::choose(w.cmbqualif, 0));
      // Typed with a comma; stored and read back as "12.5".
      ASSERT_TRUE(ui::user::type(w.edtPercentualTotal, "12,5"));
      // A qualification without a representative is stored.
      ASSERT_TRUE(ui::user::choose(w.cmbqualif_rep_leg, 0));
      ASSERT_TRUE(ui::user::click(w.B_Grava));
    });
    // Saving in the partner window adds the row to the detail's grid at once.
    ASSERT_TRUE(ui::user::click(f.btnAdicionarY600));
    EXPECT_EQ(f.Q_Y600.dataset.recordCount(), 1u);

    host.onModal("TF_ApuracaoContabilY600", [&](ui::Form& form) {
      auto& w = static_cast<TF_ApuracaoContabilY600&>(form);
      ASSERT_TRUE(ui::user::type(w.edtNome, "JOÃO SILVA"));
      ASSERT_TRUE(ui::user::click(w.B_Grava));
    });
    // A double click on the grid opens the same window on the existing partner, which is changed
    // and saved.
    ASSERT_TRUE(ui::user::doubleClick(f.CXG_Y600));
  });
  EXPECT_TRUE(failures.empty()) << failures.front();
  db::Query stored(connection,
                   "SELECT NOM_EMP, CPF_CNPJ, QUALIF, PERC_CAP_TOT, QUALIF_REP_LEG, CPF_REP_LEG, IND_QUALIF"
                   " FROM APURACAO_CONTABIL_SOCIOS WHERE ID_APURACAO_CONTABIL = 2");
  stored.open();
  ASSERT_FALSE(stored.eof());
  EXPECT_EQ(stored.field("NOM_EMP").asText(), "JOÃO SILVA");
  EXPECT_EQ(stored.field("CPF_CNPJ").asText(), "52998224725");
  EXPECT_EQ(stored.field("QUALIF").asText(), "01");
  EXPECT_EQ(stored.field("PERC_CAP_TOT").asText(), "12.5");
  EXPECT_FALSE(stored.field("QUALIF_REP_LEG").isNull());
  EXPECT_TRUE(stored.field("CPF_REP_LEG").isNull());
  EXPECT_EQ(stored.field("IND_QUALIF").asText(), "PF");

  onPartners(2, [&](TF_ApuracaoContabilDetalhe& f) {
    ASSERT_EQ(f.Q_Y600.dataset.recordCount(), 1u);
    // The delete confirmation IDS_0 is answered Yes before the click that asks it.
    host.answer(TF_ApuracaoContabilY600::IDS_0, ui::ModalResult::Yes);
    ASSERT_TRUE(ui::user::click(f.btnExcluirY600));
    EXPECT_EQ(f.Q_Y600.dataset.recordCount(), 0u);
  });
  // Removal reaches the table, not only the grid.
  EXPECT_EQ(partnersOf(2), 0);
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(DetailPartners, EachCheckOfThePartnerWindowSaysWhyAndStoresNothing) {
  struct Case {
    const char* name;
    std::function<ui::Control&(TF_ApuracaoContabilY600&)> control;
    // The refused value sits in `refused`; `accepted` is then typed over it so the window can be
    // left. An empty `accepted` clears the representative's CPF.
    const char* refused;  // typed, then left
    const char* message;
    const char* accepted;  // typed after the refusal
  };
  const Case cases[] = {
      {"unknown country", [](TF_ApuracaoContabilY600& w) -> ui::Control& { return w.edtPais; }, "999",
       "Pais não encontrado ou não esta preenchido o Código SISCOMEX!", "105"},
      {"document of 12 digits", [](TF_ApuracaoContabilY600& w) -> ui::Control& { return w.edtCNPJ_CPF; },
       "123456789012", "Atenção! Para CNPJ preencha com 14 digitos, para CPF preencha com 11 digitos.",
       "11222333000181"},
      {"representative's CPF of 10 digits", [](TF_ApuracaoContabilY600& w) -> ui::Control& { return w.edtcpf_rep_leg; },
       "1234567890", "Atenção! Para CPF preencha com 11 digitos.", ""},
      {"representative's CPF of 12 digits", [](TF_ApuracaoContabilY600& w) -> ui::Control& { return w.edtcpf_rep_leg; },
       "123456789012", "Atenção! Para CPF preencha com 11 digitos.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    onNewPartner([&](TF_ApuracaoContabilY600& w) {
      // The refusal box is answered in advance because typing and leaving the control shows it at
      // once.
      host.answer(c.message, ui::ModalResult::Ok);
      ASSERT_TRUE(ui::user::type(c.control(w), c.refused));
      // After the refusal, focus is sent back to the control that holds the wrong value.
      EXPECT_EQ(w.focusedControl(), &c.control(w));
      ASSERT_TRUE(ui::user::type(c.control(w), c.accepted));
      leaveWithoutSaving(host, w);
    });
    // Each case must have shown its message, leaving no answer unused.
    EXPECT_TRUE(host.unused().empty());
  }

  // A representative's CPF needs a qualification: the save is refused and the window stays in edit.
  onNewPartner([&](TF_ApuracaoContabilY600& w) {
    ASSERT_TRUE(ui::user::type(w.edtcpf_rep_leg, "52998224725"));
    host.answer("Qualificação do Representante Legal não esta preenchido. Por favor Verifique!", ui::ModalResult::Ok);
    ASSERT_TRUE(ui::user::click(w.B_Grava));
    // A refused save keeps the new partner in Insert, so the user can still correct it.
    EXPECT_EQ(w.MainTable->state(), db::DatasetState::Insert);
    leaveWithoutSaving(host, w);
  });
  EXPECT_EQ(partnersOf(2), 0);
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(DetailPartners, TheQualificationsFollowTheCountryAndThePartnerType) {
  // Any country other than code 105, taken as the smallest such code.
  db::Query abroad(connection, "SELECT MIN(CODIGO_SISCOMEX) FROM PAIS WHERE CODIGO_SISCOMEX <> 105");
  const std::string foreign = abroad.scalar().asText();
  struct Case {
    std::string country;
    // Field comment: item of rbtind_qualif — 0 FI, 1 PF, 2 PJ.
    int type;  // item of rbtind_qualif: 0 FI, 1 PF, 2 PJ
    std::set<std::string> offered;
    std::set<std::string> notOffered;
  };
  const Case cases[] = {
      {"105", 1, {"01", "02"}, {"03", "05"}},
      {foreign, 1, {"05", "06"}, {"01", "07"}},
      {"105", 2, {"03", "04"}, {"01", "07"}},
      {"105", 0, {"01", "03"}, {"05", "07"}},  // a fund: every type of the country
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country + " " + std::to_string(c.type));
    onNewPartner([&](TF_ApuracaoContabilY600& w) {
      ASSERT_TRUE(ui::user::type(w.edtPais, c.country));
      ASSERT_TRUE(ui::user::choose(w.rbtind_qualif, c.type));
      std::set<std::string> listed;
      const db::Dataset& list = w.Q_ECF_QUALIFICACAO_SOCIO.dataset;
      for (std::size_t row = 0; row < list.recordCount(); ++row)
        listed.insert(list.valueAt(row, list.fieldByName("CODIGO")).asText());
      // Only the listed codes are checked, so the list may hold other codes too; it need not match
      // these sets exactly.
      for (const std::string& code : c.offered) EXPECT_TRUE(listed.contains(code)) << code;
      for (const std::string& code : c.notOffered) EXPECT_FALSE(listed.contains(code)) << code;
      // The representative's list follows the partner type too.
      const db::Dataset& representatives = w.Q_ECF_QUALIFICACAO_RESP_LEGAL.dataset;
      // Every representative's qualification belongs to the partner type chosen. An empty list
      // passes this loop.
      for (std::size_t row = 0; row < representatives.recordCount(); ++row)
        EXPECT_EQ(representatives.valueAt(row, representatives.fieldByName("IND_QUALIF_SOCIO")).asText(),
                  w.rbtind_qualif.value());
      leaveWithoutSaving(host, w);
    });
  }
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(DetailPartners, AClosedAssessmentLocksPartnersAndLateEntries) {
  const std::int64_t stored = partnersOf(1);
  ASSERT_GT(stored, 0);
  for (const std::int64_t id : {1, 2}) {
    onPartners(id, [&](TF_ApuracaoContabilDetalhe& f) {
      // Assessment 2 is open and assessment 1 closed; every partner and late-entry button must be
      // enabled only on the open one.
      const bool open = id == 2;
      for (const ui::Control* button : std::initializer_list<const ui::Control*>{
               &f.btnAdicionarY600, &f.btnModificaY600, &f.btnExcluirY600, &f.B_InserirLancaExtemporaneo,
               &f.B_ExcluirLancaExtemporaneo})
        EXPECT_EQ(button->enabled(), open) << button->name();
      if (!open) {
        EXPECT_EQ(f.Q_Y600.dataset.recordCount(), static_cast<std::size_t>(stored));
        // The menu and the double click do nothing either.
        ASSERT_TRUE(ui::user::click(f.ModificaY6001));
        ASSERT_TRUE(ui::user::doubleClick(f.CXG_Y600));
      }
    });
  }
  EXPECT_EQ(partnersOf(1), stored);
  // Exactly two modal forms were shown while both assessments were visited, so neither the menu
  // nor the double click added one.
  EXPECT_TRUE(host.modalForms().size() == 2u);
  EXPECT_TRUE(failures.empty()) << failures.front();
}

}  // namespace
}  // namespace apuracao::assessment::testing
