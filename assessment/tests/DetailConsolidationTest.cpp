// The "Consolidação" page driven as the user drives it, on the tiny demo
// company (1 the head office, 2 a branch, 4 an affiliated company and so a head
// company of its own; assessment 1 of 2024 closed, 2 of 2025 open): the box and
// the procedure it calls, the company window's checks, the chart's mapping
// count, the locks of a closed assessment and the set-up a new assessment
// carries over on its first visit of the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/tests/TinyCompanyWindows.h"
#include "platform/db/Query.h"
#include "platform/ui/Color.h"

namespace apuracao::assessment::testing {
namespace {

// Message for dates outside the assessment's period, kept verbatim (trailing space included)
// because it is the exact text the company window is expected to show in the cases below.
constexpr const char* kPeriodo =
    "O Período de Consolidação deverá pertencer ao Período da Apuração! Por favor, verifique! ";

// Fixture for the consolidation page, built on the tiny-company windows. Its helpers open the page
// through the user path, read single values from the database, and move or inspect the
// consolidated chart.
class DetailConsolidation : public TinyCompanyWindows {
 protected:
  // Opens assessment `id` on the consolidation page and runs `script`; the window is then left without saving.
  void onConsolidation(std::int64_t id, const std::function<void(TF_ApuracaoContabilDetalhe&)>& script) {
    // The page is chosen as a user would choose it, so the window's page-change handling runs
    // before the script. Rows that a procedure or a child window stores stay in the database even
    // though the detail window is left without saving.
    onAssessment(id, [&](TF_ApuracaoContabilDetalhe& f) {
      // EXPECT rather than ASSERT, so the script still runs, and reports its own failures, if the
      // page change is refused.
      EXPECT_TRUE(ui::user::choose(f.PageControl2, f.pgConsolidacao.pageIndex()));
      script(f);
      leaveWithoutSaving(f);
    });
  }

  // Returns the first column of the query's single row as an integer. It reads COUNT(*) results
  // and also single flag columns such as ESCRITURACAO_CONSOLIDADA.
  std::int64_t count(const std::string& sql) {
    db::Query q(connection, sql);
    return q.scalar().asInt();
  }

  // Moves the chart to the account with this classification.
  static void toAccount(TF_ApuracaoContabilDetalhe& f, const char* classification) {
    // Each row is selected through the grid, as a click would, so selection-driven state (such as
    // B_AlterarPlanoContas) follows the row. The dataset stays on the first match. An ASSERT or
    // FAIL here only returns from this helper, so the caller keeps running and the fixture records
    // the failure.
    db::Dataset& chart = f.Q_PlanoContasConsolidado.dataset;
    for (std::size_t row = 0; row < chart.recordCount(); ++row) {
      ASSERT_TRUE(ui::user::selectRow(f.cxGridPlanoConsolidado, row));
      if (chart.fieldByName("CLASSIFICACAO").asString() == classification) return;
    }
    FAIL() << classification;
  }

  // The chart's first analytic account's classification.
  static std::string firstAnalytic(TF_ApuracaoContabilDetalhe& f) {
    // Reads rows by index without moving the chart's cursor. An analytic account is one whose
    // POSSUI_FILHOS is 0. When every row has children, the result is empty, and the later
    // toAccount lookup reports it.
    const db::Dataset& chart = f.Q_PlanoContasConsolidado.dataset;
    for (std::size_t row = 0; row < chart.recordCount(); ++row)
      if (chart.valueAt(row, chart.fieldByName("POSSUI_FILHOS")).asInt() == 0)
        return chart.valueAt(row, chart.fieldByName("CLASSIFICACAO")).asText();
    return {};
  }

  // Requires a MAPEAMENTO column and a current row, since both are dereferenced unchecked. Callers
  // position the row with toAccount first.
  ui::CellStyle mappingStyle(TF_ApuracaoContabilDetalhe& f) {
    const auto column = f.cxGridPlanoConsolidado.findColumn("MAPEAMENTO");
    return f.cxGridPlanoConsolidado.cellStyle(*f.cxGridPlanoConsolidado.currentRow(), *column);
  }
};

// Runs on assessment 2, the open one, so every action on the page is allowed.
TEST_F(DetailConsolidation, TheBoxPreparesTheCompaniesAndTheChartCountsTheirMappings) {
  onConsolidation(2, [&](TF_ApuracaoContabilDetalhe& f) {
    // Not consolidated: the page is inert.
    EXPECT_FALSE(f.Q_EmpresaConsolidada.dataset.isActive());
    EXPECT_FALSE(f.B_InserirEmpConsolidada.enabled());
    EXPECT_FALSE(f.B_AlterarPlanoContas.enabled());

    // Ticking the box makes the window store the row and call the procedure, then put the row back
    // in edit; that is why the state is Edit here, not Browse.
    ASSERT_TRUE(ui::user::click(f.DBCheckBox1));
    EXPECT_EQ(f.MainTable->state(), db::DatasetState::Edit) << "saved and edited again";
    // The procedure put the assessment's own company in.
    db::Dataset& companies = f.Q_EmpresaConsolidada.dataset;
    // With one company, the procedure's set-up holds only the assessment's own company 1. Its CGC
    // is compared in masked form.
    ASSERT_EQ(companies.recordCount(), 1u);
    EXPECT_EQ(companies.fieldByName("CODIGO_EMPRESA").asInteger(), 1);
    EXPECT_EQ(companies.fieldByName("CGC").asString(), "11.222.333/0001-81");
    EXPECT_TRUE(f.B_InserirEmpConsolidada.enabled());
    EXPECT_TRUE(f.ModificaEmpConsolidada1.enabled());

    // A synthetic account is not mapped; an analytic one of a single company is complete.
    db::Dataset& chart = f.Q_PlanoContasConsolidado.dataset;
    // More than ten rows shows the chart was really filled. After opening, the cursor sits on the
    // first row, a synthetic account, where the change button stays off.
    ASSERT_GT(chart.recordCount(), 10u);
    EXPECT_EQ(chart.fieldByName("POSSUI_FILHOS").asInteger(), 1);
    EXPECT_TRUE(chart.fieldByName("MAPEAMENTO").isNull());
    EXPECT_FALSE(f.B_AlterarPlanoContas.enabled());
    // The classification is taken once and reused, so the same account is checked again after the
    // second company changes the expected counts.
    const std::string account = firstAnalytic(f);
    toAccount(f, account.c_str());
    // The description is indented by four spaces per level, where the level is the number of dots
    // plus one. For example, a classification with two dots is level 3, so its text starts at
    // index 12.
    EXPECT_EQ(chart.fieldByName("DESCRICAO_CONTA").asString().find_first_not_of(' '),
              4 * static_cast<std::size_t>(std::count(account.begin(), account.end(), '.') + 1));
    // One company mapped out of one consolidated gives situation "C" and a plain black cell.
    EXPECT_EQ(chart.fieldByName("MAPEAMENTO").asInteger(), 1);
    EXPECT_EQ(chart.fieldByName("SITUACAO").asString(), "C");
    EXPECT_TRUE(f.B_AlterarPlanoContas.enabled());
    EXPECT_EQ(mappingStyle(f), (ui::CellStyle{.bold = false, .textColor = ui::Color::black(), .background = {}}));

    // A second company: the account now lacks its mapping.
    host.onModal("TF_ApuracaoContabilEmpresaConsolidada", [&](ui::Form& form) {
      auto& w = static_cast<TF_ApuracaoContabilEmpresaConsolidada&>(form);
      EXPECT_TRUE(w.DBEdit1.enabled());
      // A new company row starts with a participation of 0 and with the assessment's start date.
      EXPECT_EQ(w.MainTable->fieldByName("PARTICIPACAO").asInteger(), 0);
      EXPECT_EQ(w.MainTable->fieldByName("DATA_INICIAL").value(), f.MainTable->fieldByName("DATA_INICIAL").value());
      // Company 4 is accepted because it is a head company in its own right. Typing its code fills
      // in the company's name from the look-up.
      ASSERT_TRUE(ui::user::type(w.DBEdit1, "4"));
      EXPECT_EQ(w.edtRazaoSocial.text(), "Serra Azul Logística e Transportes Ltda");
      ASSERT_TRUE(ui::user::type(w.DBEdit2, "40"));
      ASSERT_TRUE(ui::user::click(w.B_Grava));
    });
    ASSERT_TRUE(ui::user::click(f.B_InserirEmpConsolidada));
    EXPECT_EQ(companies.recordCount(), 2u);
    // The participation is displayed with a decimal comma, two places and a percent sign: 40
    // becomes "40,00%".
    EXPECT_EQ(companies.fieldByName("PARTICIPACAO").displayText(), "40,00%");
    // The account is looked up again before its row is read, so the check does not depend on where
    // the insert left the cursor.
    toAccount(f, account.c_str());
    // Two companies are consolidated, but the account is mapped for only one, which gives
    // situation "I" and the bold red style.
    EXPECT_EQ(chart.fieldByName("QTDE_EMPRESAS_CONSOLIDADAS").asInteger(), 2);
    EXPECT_EQ(chart.fieldByName("SITUACAO").asString(), "I");
    EXPECT_EQ(mappingStyle(f), (ui::CellStyle{.bold = true, .textColor = ui::Color::red(), .background = {}}));

    // Unticked: the page goes inert and what is stored stays.
    ASSERT_TRUE(ui::user::click(f.DBCheckBox1));
    EXPECT_FALSE(companies.isActive());
    EXPECT_FALSE(f.B_InserirEmpConsolidada.enabled());
    EXPECT_FALSE(f.ModificaPlanoConsolidado1.enabled());
  });
  // Failures raised inside the window callbacks are gathered by the fixture; the first one is
  // printed.
  EXPECT_TRUE(failures.empty()) << failures.front();
  // Both company rows stay in the database after the window closes, while the consolidation flag
  // of assessment 2 reads 0.
  EXPECT_EQ(count("SELECT COUNT(*) FROM ECD_EMPRESA_CONSOLIDADA WHERE ID_APURACAO_CONTABIL = 2"), 2);
  EXPECT_EQ(count("SELECT ESCRITURACAO_CONSOLIDADA FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = 2"), 0);
  // An empty unused list means every scripted modal handler and answer was consumed.
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(DetailConsolidation, TheCompanyWindowRefusesBranchesAndPeriodsOutsideTheAssessment) {
  // Consolidation is switched on directly in the database, so the company window can be opened
  // without going through the box.
  connection.execute("UPDATE APURACAO_CONTABIL SET ESCRITURACAO_CONSOLIDADA = 1 WHERE ID_APURACAO_CONTABIL = 2");
  // One attempt to add a company. Null dates keep the window's defaults, and a null message means
  // the save is expected to succeed.
  struct Case {
    const char* name;
    const char* code;
    const char* from;
    const char* to;
    const char* message;  // nullptr: stored
  };
  // The two period cases miss the assessment's 2025 period by one day on either side. The last
  // case matches it exactly, which shows both bounds are inclusive.
  const Case cases[] = {
      {"a branch", "2", nullptr, nullptr, "Empresa não encontrada ou não é uma Empresa Matriz!"},
      {"no company", "", nullptr, nullptr, "Empresa não encontrada ou não é uma Empresa Matriz!"},
      {"starts before", "4", "31/12/2024", nullptr, kPeriodo},
      {"ends after", "4", nullptr, "01/01/2026", kPeriodo},
      {"the assessment's own period", "4", "01/01/2025", "31/12/2025", nullptr},
  };
  // Each case opens a fresh window. Only the final case stores company 4, so the per-case count
  // reads 0 for every case until then.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    onConsolidation(2, [&](TF_ApuracaoContabilDetalhe& f) {
      host.onModal("TF_ApuracaoContabilEmpresaConsolidada", [&](ui::Form& form) {
        auto& w = static_cast<TF_ApuracaoContabilEmpresaConsolidada&>(form);
        // Leaving a branch's code says so at once, in the window's own words, and again each
        // time the focus, kept there, leaves it (saving, leaving the window).
        const bool branch = std::string(c.code) == "2";
        // The answer is queued before the action that raises the message, because the message
        // appears while that action is still running. Nothing is queued unless the code is a
        // branch's.
        const auto leavingTheCode = [&] {
          if (branch) host.answer("Empresa não encontrada ou não é uma Empresa Matiz!", ui::ModalResult::Ok);
        };
        leavingTheCode();
        ASSERT_TRUE(ui::user::type(w.DBEdit1, c.code));
        if (c.from != nullptr) {
          ASSERT_TRUE(ui::user::type(w.cxDBDateEdit1, c.from));
        }
        if (c.to != nullptr) {
          ASSERT_TRUE(ui::user::type(w.cxDBDateEdit2, c.to));
        }
        leavingTheCode();
        // The save-time refusal is answered before B_Grava is clicked, for the same reason.
        if (c.message != nullptr) host.answer(c.message, ui::ModalResult::Ok);
        ASSERT_TRUE(ui::user::click(w.B_Grava));
        if (c.message != nullptr) {
          EXPECT_TRUE(w.visible()) << "the row stays in edit to be corrected";
          leavingTheCode();
          // The window's question on leaving with an edited row is answered No. The count after
          // the window shows that nothing was stored.
          host.answer(TF_ApuracaoContabilEmpresaConsolidada::IDS_1, ui::ModalResult::No);
          ASSERT_TRUE(ui::user::click(w.B_Sair));
        }
      });
      ASSERT_TRUE(ui::user::click(f.B_InserirEmpConsolidada));
    });
    EXPECT_TRUE(host.unused().empty());
    // Only the exact-period case leaves company 4 in assessment 2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ECD_EMPRESA_CONSOLIDADA WHERE ID_APURACAO_CONTABIL = 2 AND CODIGO_EMPRESA = 4"),
              c.message == nullptr ? 1 : 0);
  }
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DetailConsolidation, AClosedAssessmentShowsItsConsolidationButChangesNothing) {
  // The closed assessment's window refuses these actions, so the flag and the procedure's set-up
  // are prepared in the database.
  connection.execute("UPDATE APURACAO_CONTABIL SET ESCRITURACAO_CONSOLIDADA = 1 WHERE ID_APURACAO_CONTABIL = 1");
  connection.call("KORVA_FIS.PKG_APURACAO_CONTABIL.geraempresaconsolidada",
                  {1, 1, db::Date(2024, 1, 1), db::Date(2024, 12, 31)});
  onConsolidation(1, [&](TF_ApuracaoContabilDetalhe& f) {
    EXPECT_EQ(f.Q_EmpresaConsolidada.dataset.recordCount(), 1u);
    EXPECT_TRUE(f.Q_PlanoContasConsolidado.dataset.isActive());
    // On an analytic account the change button is on in an open assessment (see the first test).
    // Here it must be off only because the assessment is closed.
    toAccount(f, firstAnalytic(f).c_str());
    EXPECT_FALSE(f.DBCheckBox1.enabled());
    for (ui::Control* action : std::initializer_list<ui::Control*>{
             &f.B_InserirEmpConsolidada, &f.B_AlterarEmpConsolidada, &f.B_ExcluirEmpConsolidada,
             &f.B_AlterarPlanoContas})
      EXPECT_FALSE(action->enabled()) << action->name();
    // The user driver returns false when asked to click a disabled control.
    EXPECT_FALSE(ui::user::click(f.B_InserirEmpConsolidada));
  });
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DetailConsolidation, ANewAssessmentCarriesTheSetUpOverOnItsFirstVisitOnly) {
  // Assessment 2 is given a set-up of two companies: the procedure's own company 1, plus company 4
  // inserted by hand under key 900.
  connection.execute("UPDATE APURACAO_CONTABIL SET ESCRITURACAO_CONSOLIDADA = 1 WHERE ID_APURACAO_CONTABIL = 2");
  connection.call("KORVA_FIS.PKG_APURACAO_CONTABIL.geraempresaconsolidada",
                  {2, 1, db::Date(2025, 1, 1), db::Date(2025, 12, 31)});
  db::Query other(connection,
                  "INSERT INTO ECD_EMPRESA_CONSOLIDADA (ID_ECD_EMPRESA_CONSOLIDADA, ID_APURACAO_CONTABIL, CODIGO_EMPRESA,"
                  " DATA_INICIAL, DATA_FINAL, PARTICIPACAO, PERCENTUAL_CONSOLIDACAO)"
                  " VALUES (900, 2, 4, :inicio, :fim, 40, 100)");
  other.setParam("inicio", db::Date(2025, 1, 1));
  other.setParam("fim", db::Date(2025, 12, 31));
  other.execute();
  std::int64_t created = 0;
  // The detail window opened by B_Novo is driven here. The new assessment's key is kept so the
  // database can be checked once the window has closed.
  host.onModal("TF_ApuracaoContabilDetalhe", [&](ui::Form& form) {
    auto& f = static_cast<TF_ApuracaoContabilDetalhe&>(form);
    EXPECT_EQ(f.MainTable->state(), db::DatasetState::Insert);
    // The new row already holds the consolidation flag as "1" before the page is visited.
    ASSERT_EQ(f.MainTable->fieldByName("ESCRITURACAO_CONSOLIDADA").asString(), "1");
    // A start date is typed only if the window left it empty. 2026 follows the 2025 assessment.
    if (!f.edtDataInicial.date()) {
      ASSERT_TRUE(ui::user::type(f.edtDataInicial, "01/01/2026"));
    }
    // The first visit stores the new row, which is why the state is Edit, and copies both
    // companies. The copied rows take the new assessment's dates, not those of 2025.
    ASSERT_TRUE(ui::user::choose(f.PageControl2, f.pgConsolidacao.pageIndex()));
    EXPECT_EQ(f.MainTable->state(), db::DatasetState::Edit) << "saved by the first visit";
    created = f.MainTable->fieldByName("ID_APURACAO_CONTABIL").asInteger();
    db::Dataset& companies = f.Q_EmpresaConsolidada.dataset;
    ASSERT_EQ(companies.recordCount(), 2u);
    companies.last();
    EXPECT_EQ(companies.fieldByName("CODIGO_EMPRESA").asInteger(), 4);
    EXPECT_EQ(companies.fieldByName("DATA_INICIAL").value(), f.MainTable->fieldByName("DATA_INICIAL").value());
    EXPECT_EQ(companies.fieldByName("DATA_FINAL").value(), f.MainTable->fieldByName("DATA_FINAL").value());
    EXPECT_TRUE(f.B_InserirEmpConsolidada.enabled());
    // Later visits find an edited assessment and carry nothing again.
    ASSERT_TRUE(ui::user::choose(f.PageControl2, f.pgGerais.pageIndex()));
    ASSERT_TRUE(ui::user::choose(f.PageControl2, f.pgConsolidacao.pageIndex()));
    // After leaving and re-entering the page there are still two rows, so nothing was copied a
    // second time.
    EXPECT_EQ(companies.recordCount(), 2u);
    leaveWithoutSaving(f);
  });
  ASSERT_TRUE(ui::user::click(list().B_Novo));
  EXPECT_TRUE(failures.empty()) << failures.front();
  // The new key must go beyond the demo's keys 1 and 2.
  ASSERT_GT(created, 2);
  // The copied rows stay in the database even though the window was left without saving, because
  // the first visit had already stored the row.
  EXPECT_EQ(count("SELECT COUNT(*) FROM ECD_EMPRESA_CONSOLIDADA WHERE ID_APURACAO_CONTABIL = " +
                  std::to_string(created)),
            2);
}

}  // namespace
}  // namespace apuracao::assessment::testing
