// The consolidated-account window on the tiny company's open assessment,
// consolidated with a second head company (5, with a small chart of its own):
// the account's own mapping row, manual mappings chosen in the search dialog
// or typed, the refusals of companies and accounts, eliminated values stored
// row by row, a write the database refuses, and the window in English.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "assessment/TF_ApuracaoContabilPlanoContasConsolidado.h"
#include "assessment/tests/TinyCompanyWindows.h"
#include "platform/db/Query.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/i18n/testing/TextsLeftInPortuguese.h"
#include "platform/ui/DatasetComponent.h"

namespace apuracao::assessment::testing {
namespace {

// Each test runs against the tiny company's database plus rows the fixture constructor adds for
// company 5. The window is created once, on first use, and reused by every `onWindow` call in a
// test, so a second call sees what the first stored. Message boxes and modal dialogs are answered
// by handlers registered on `host` before the action that raises them. `host.unused()` being empty
// at the end shows that every expected box and dialog actually appeared. Values are checked both
// in the window's datasets and, through `stored`, in the tables themselves.
constexpr std::int64_t kAssessment = 2;  // open, of company 1
constexpr std::int64_t kOtherHead = 5;
constexpr std::int64_t kBranch = 2;
// Company 5's chart: a synthetic account over an analytic one, and an inactive one.
constexpr std::int64_t kOtherSynthetic = 901;
constexpr std::int64_t kOtherAnalytic = 902;
constexpr std::int64_t kOtherAnalyticId = 9902;
constexpr std::int64_t kOtherInactive = 903;

// Grid columns.
constexpr std::size_t kCompanyColumn = 0;
constexpr std::size_t kAccountColumn = 2;
constexpr std::size_t kValueColumn = 4;
constexpr std::size_t kTypeColumn = 5;

using Window = TF_ApuracaoContabilPlanoContasConsolidado;

class ConsolidatedAccountWindow : public TinyCompanyWindows {
 protected:
  ConsolidatedAccountWindow() {
    // Marks assessment 2 as consolidated and gives company 5 a chart of 9901 (parent, so
    // synthetic), 9902 under it (analytic) and 9903 (inactive), plus a consolidation row linking
    // company 5 to the assessment for the year.
    connection.execute(
        "UPDATE APURACAO_CONTABIL SET ESCRITURACAO_CONSOLIDADA = 1 WHERE ID_APURACAO_CONTABIL = 2;"
        "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (5, 'Controlada Norte', 'SP');"
        "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO,"
        " SEQUENCIAL_PAI, GRUPO_CONTAS, ATIVA) VALUES (9901, 5, 901, '1', 'Ativo Norte', NULL, 1, 1),"
        " (9902, 5, 902, '1.1', 'Caixa Norte', 9901, 1, 1), (9903, 5, 903, '1.2', 'Bancos Norte', 9901, 1, 0);"
        "INSERT INTO ECD_EMPRESA_CONSOLIDADA (ID_ECD_EMPRESA_CONSOLIDADA, ID_APURACAO_CONTABIL, CODIGO_EMPRESA,"
        " DATA_INICIAL, DATA_FINAL, PARTICIPACAO, PERCENTUAL_CONSOLIDACAO)"
        " VALUES (1, 2, 5, '2025-01-01', '2025-12-31', 60, 100)");
    // The statement ends in "= " so that appending "0" selects company 1's active analytic
    // accounts (no children) and "1" its synthetic ones.
    const std::string accounts =
        "SELECT CODIGO_EMPRESA, CODIGO_CONTA_CONTABIL, CONTA, CLASSIFICACAO, DESCRICAO FROM CONTA_CONTABIL"
        " WHERE CODIGO_EMPRESA = 1 AND ATIVA = 1 AND POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) = ";
    // The window shows the chart's current row, so the dataset must be open and positioned before
    // the window is created.
    chart.dataset.sql.assign({accounts + "0 ORDER BY CLASSIFICACAO"});
    chart.dataset.open();
    // The shown account is the first analytic one; the next one serves as a counterpart.
    chart.dataset.next();
    counterpart = chart.dataset.fieldByName("CONTA").asInteger();
    counterpartId = chart.dataset.fieldByName("CODIGO_CONTA_CONTABIL").asInteger();
    chart.dataset.first();
    account = chart.dataset.fieldByName("CODIGO_CONTA_CONTABIL").asInteger();
    ownSynthetic = db::Query(connection, accounts + "1 ORDER BY CLASSIFICACAO").scalar().asInt();
  }

  Window& window() {
    // Created lazily so that a test can set up the language dispatcher or other components before
    // the window reads them.
    if (window_ == nullptr) {
      window_ = &app.create<Window>("F_ApuracaoContabilPlanoContasConsolidado", connection, chartSource);
      // Set after creation and before the first `showModal`, which is where the window loads its
      // rows for this assessment.
      window_->idApuracaoContabil = kAssessment;
    }
    return *window_;
  }

  // Shows the window modally and runs `script` there; the script closes it.
  void onWindow(const std::function<void(Window&)>& script) {
    Window& w = window();
    bool shown = false;
    // Registered before `showModal`, because the modal call does not return until the script has
    // run and closed the window.
    host.onModal("TF_ApuracaoContabilPlanoContasConsolidado", [&](ui::Form& f) {
      shown = true;
      script(static_cast<Window&>(f));
    });
    w.showModal();
    // Fails if the modal handler never ran, for example when the window refused to show.
    EXPECT_TRUE(shown);
    EXPECT_FALSE(w.visible()) << "the script leaves the window closed";
  }

  // The search dialog shows and picks the row whose first column holds `code`; `offered` gets the first column.
  void chooseInSearch(std::int64_t code, std::vector<std::int64_t>* offered = nullptr) {
    // Only registers the handler. The dialog opens later, when a column button press or F3 raises
    // it, so callers register it first and then trigger the search.
    host.onModal("TF_PesquisaGlobal5", [this, code, offered](ui::Form&) {
      db::Dataset& rows = search.Query;
      // Collects every offered first-column value even after a match, so `offered` lists the whole
      // set the dialog showed.
      for (std::size_t i = 0; i < rows.recordCount(); ++i) {
        const std::int64_t shown = rows.valueAt(i, rows.field(0)).asInt();
        if (offered != nullptr) offered->push_back(shown);
        if (shown == code) {
          ASSERT_TRUE(ui::user::selectRow(search.DBGrid1, i));
        }
      }
      // Checks that the current row holds `code`. If the code was never offered, the cursor stays
      // where it was and this fails before OK is clicked.
      ASSERT_EQ(rows.field(0).asInteger(), code);
      ASSERT_TRUE(ui::user::click(search.B_OK));
    });
  }

  void pressColumnButton(ui::DataGrid& grid, std::size_t column) {
    // With no focused row the button is pressed on row 0.
    const std::size_t row = grid.currentRow().value_or(0);
    // Run through `app.dispatch` so that the modal dialog the button opens is handed to the
    // registered handler.
    app.dispatch([&] { grid.userClickColumnButton(row, column); });
  }

  // Reads the first column of the first row as an integer, which suits the COUNT(*) and
  // single-code queries used here.
  std::int64_t stored(const std::string& sql) { return db::Query(connection, sql).scalar().asInt(); }

  // Members are initialized before the constructor body, so the chart dataset exists when the body
  // assigns and opens its SQL.
  ui::DatasetComponent& chart = app.create<ui::DatasetComponent>("Q_PlanoContasConsolidado", connection);
  ui::DataSource& chartSource = app.create<ui::DataSource>("DS_PlanoContasConsolidado", &chart.dataset);
  std::int64_t account = 0;        // CODIGO_CONTA_CONTABIL of the account shown
  std::int64_t counterpart = 0;    // CONTA of another analytic account of company 1
  std::int64_t counterpartId = 0;  // and its CODIGO_CONTA_CONTABIL
  std::int64_t ownSynthetic = 0;   // CODIGO_CONTA_CONTABIL of a synthetic account of company 1

 private:
  Window* window_ = nullptr;
};

TEST_F(ConsolidatedAccountWindow, TheAccountsOwnRowCanBeNeitherAlteredNorDeleted) {
  onWindow([&](Window& w) {
    EXPECT_EQ(w.edtCodigo.text(), chart.dataset.fieldByName("CONTA").text());
    EXPECT_EQ(w.edtDescricao.text(), chart.dataset.fieldByName("DESCRICAO").text());
    EXPECT_TRUE(w.edtClassificacao.readOnly());
    EXPECT_FALSE(w.B_Novo.visible());
    EXPECT_FALSE(w.B_Grava.visible());
    EXPECT_FALSE(w.Grava1.visible());

    db::Dataset& mappings = w.Q_Mapeamento.dataset;
    ASSERT_EQ(mappings.recordCount(), 1u);
    // The account's own mapping has id 0 and origin "Automático": it is built from the account
    // itself rather than read from the table, which is why nothing is stored (565).
    EXPECT_EQ(mappings.fieldByName("ID_ECD_CONTA_CONSOLIDADA").asInteger(), 0);
    EXPECT_EQ(mappings.fieldByName("CODIGO_EMPRESA").asInteger(), 1);
    EXPECT_EQ(mappings.fieldByName("CONTA_CONSOLIDADA").asInteger(), account);
    EXPECT_EQ(mappings.fieldByName("ORIGEM").asString(), "Automático");
    EXPECT_FALSE(w.B_AlterarMapeamento.enabled());
    EXPECT_FALSE(w.B_ExcluirMapeamento.enabled());
    EXPECT_FALSE(w.ExcluirMapeamento1.enabled());
    EXPECT_TRUE(w.B_InserirMapeamento.enabled());
    // Neither typing into it nor the double click puts it in edit.
    ui::user::editCell(w.cxGridMapeamento, 0, kCompanyColumn, "5");
    ui::user::doubleClick(w.cxGridMapeamento);
    EXPECT_EQ(mappings.state(), db::DatasetState::Browse);
    EXPECT_EQ(mappings.fieldByName("CODIGO_EMPRESA").asInteger(), 1);

    // A new row enables the actions; back on the own row they are off again.
    ASSERT_TRUE(ui::user::click(w.B_InserirMapeamento));
    EXPECT_TRUE(w.B_AlterarMapeamento.enabled());
    mappings.cancel();
    EXPECT_FALSE(w.B_AlterarMapeamento.enabled());
    EXPECT_TRUE(ui::user::click(w.B_Sair));
  });
  EXPECT_EQ(stored("SELECT COUNT(*) FROM ECD_CONTA_CONSOLIDADA"), 0);
  EXPECT_TRUE(failures.empty());
  // Every scripted answer and dialog handler was consumed, so no expected box was skipped.
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(ConsolidatedAccountWindow, MappingsAreChosenOrTypedStoredAtOnceAndDeleted) {
  onWindow([&](Window& w) {
    db::Dataset& mappings = w.Q_Mapeamento.dataset;
    // Chosen in the search dialog: the own company is not offered; the account search offers company 5's chart.
    ASSERT_TRUE(ui::user::click(w.B_InserirMapeamento));
    EXPECT_EQ(mappings.fieldByName("ORIGEM").asString(), "Manual");
    EXPECT_EQ(mappings.fieldByName("CODIGO_CONTA_CONTABIL").asInteger(), account);
    // The insert assigns a positive key at once, unlike the own row's 0.
    EXPECT_GT(mappings.fieldByName("ID_ECD_CONTA_CONSOLIDADA").asInteger(), 0);
    std::vector<std::int64_t> companies;
    chooseInSearch(kOtherHead, &companies);
    pressColumnButton(w.cxGridMapeamento, kCompanyColumn);
    // The mapping's company search leaves out the assessment's own company 1 and the branch (2);
    // compare the eliminated values' search at 705, which offers company 1.
    EXPECT_EQ(std::count(companies.begin(), companies.end(), 1), 0);
    EXPECT_EQ(std::count(companies.begin(), companies.end(), kBranch), 0);
    EXPECT_EQ(mappings.fieldByName("RAZAO_SOCIAL").asString(), "Controlada Norte");
    std::vector<std::int64_t> accounts;
    chooseInSearch(kOtherAnalytic, &accounts);
    // F3 in the column presses its button.
    ASSERT_TRUE(ui::user::focus(w.cxGridMapeamento));
    w.cxGridMapeamento.setFocusedColumn(kAccountColumn);
    ASSERT_TRUE(ui::user::pressKey(w, ui::Key::F3));
    // The account search offers company 5's synthetic and analytic accounts but not the inactive
    // 903. Typing 901 is still refused (see the refusal cases).
    EXPECT_EQ(accounts, (std::vector<std::int64_t>{kOtherSynthetic, kOtherAnalytic}));
    EXPECT_EQ(mappings.fieldByName("CONTA_CONSOLIDADA").asInteger(), kOtherAnalyticId);
    // The post writes to ECD_CONTA_CONSOLIDADA immediately, as the count right after it shows.
    mappings.post();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM ECD_CONTA_CONSOLIDADA WHERE ID_APURACAO_CONTABIL = 2"
                     " AND CODIGO_EMPRESA = 5 AND CONTA_CONSOLIDADA = 9902 AND CODIGO_CONTA_CONTABIL = " +
                     std::to_string(account)),
              1);

    // Typed: the affiliate 4 (a head company) is accepted; closing the window posts and stores it.
    ASSERT_TRUE(ui::user::click(w.InserirMapeamento1));
    const std::size_t row = mappings.recNo();
    ASSERT_TRUE(ui::user::editCell(w.cxGridMapeamento, row, kCompanyColumn, "4"));
    // Inserted after company 4 is typed and before its account is typed, so the account lookup at
    // the next edit finds it.
    connection.execute("INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO,"
                       " DESCRICAO, GRUPO_CONTAS) VALUES (9904, 4, 904, '1', 'Caixa Coligada', 1)");
    ASSERT_TRUE(ui::user::editCell(w.cxGridMapeamento, row, kAccountColumn, "904"));
    EXPECT_EQ(mappings.fieldByName("CONTA_CONSOLIDADA").asInteger(), 9904);
    // The row is still in Insert; closing the window posts it, which the count of 2 at 608
    // confirms.
    EXPECT_TRUE(ui::user::click(w.B_Sair));
  });
  EXPECT_EQ(stored("SELECT COUNT(*) FROM ECD_CONTA_CONSOLIDADA WHERE ID_APURACAO_CONTABIL = 2"), 2);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM ECD_CONTA_CONSOLIDADA WHERE CONTA_CONSOLIDADA = 9904"), 1);

  // Shown again: ordered by company, the own row among them; a manual row is altered and deleted.
  onWindow([&](Window& w) {
    db::Dataset& mappings = w.Q_Mapeamento.dataset;
    ASSERT_EQ(mappings.recordCount(), 3u);
    std::vector<std::int64_t> companies;
    for (std::size_t i = 0; i < 3; ++i) companies.push_back(mappings.valueAt(i, mappings.fieldByName("CODIGO_EMPRESA")).asInt());
    // Rows come ordered by company code, with the own row (company 1) first and the two manual
    // rows after it.
    EXPECT_EQ(companies, (std::vector<std::int64_t>{1, 4, 5}));
    EXPECT_FALSE(w.B_AlterarMapeamento.enabled());
    // Row 2 is company 5's manual row; selecting it enables Alter, which the own row at row 0 had
    // disabled.
    ASSERT_TRUE(ui::user::selectRow(w.cxGridMapeamento, 2));
    EXPECT_TRUE(w.B_AlterarMapeamento.enabled());
    ASSERT_TRUE(ui::user::click(w.B_AlterarMapeamento));
    EXPECT_EQ(mappings.state(), db::DatasetState::Edit);
    mappings.cancel();
    // Answering No keeps the row; answering Yes deletes it and removes it from the table at once
    // (630).
    host.answer("Deseja excluir registro?", ui::ModalResult::No);
    ASSERT_TRUE(ui::user::click(w.B_ExcluirMapeamento));
    EXPECT_EQ(mappings.recordCount(), 3u);
    host.answer("Deseja excluir registro?", ui::ModalResult::Yes);
    ASSERT_TRUE(ui::user::click(w.B_ExcluirMapeamento));
    EXPECT_EQ(mappings.recordCount(), 2u);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM ECD_CONTA_CONSOLIDADA WHERE CODIGO_EMPRESA = 5"), 0);
    EXPECT_TRUE(ui::user::click(w.B_Sair));
  });
  // gtest streams the message only when the expectation fails, so `failures.front()` is never read
  // on an empty list.
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(ConsolidatedAccountWindow, RefusalsAreToldAndLeaveTheRowInEdit) {
  struct Case {
    const char* what;
    std::size_t column;
    std::string typed;
    const char* message;
  };
  const Case typed[] = {
      {"a branch company", kCompanyColumn, std::to_string(kBranch),
       "Empresa não encontrada ou não é uma Empresa Matriz!"},
      {"an unknown company", kCompanyColumn, "777", "Empresa não encontrada ou não é uma Empresa Matriz!"},
      {"a synthetic account", kAccountColumn, std::to_string(kOtherSynthetic),
       "Não é permitido informar Contas Sintéticas! Por favor, verifique!"},
      {"an inactive account", kAccountColumn, std::to_string(kOtherInactive), "Conta Contábil não encontrada!"},
      {"an unknown account", kAccountColumn, "9999", "Conta Contábil não encontrada!"},
  };
  onWindow([&](Window& w) {
    db::Dataset& mappings = w.Q_Mapeamento.dataset;
    ASSERT_TRUE(ui::user::click(w.B_InserirMapeamento));
    // All cases edit this one inserted row, after a valid company 5 has been typed, so each
    // account case is checked against company 5's chart.
    const std::size_t row = mappings.recNo();
    ASSERT_TRUE(ui::user::editCell(w.cxGridMapeamento, row, kCompanyColumn, std::to_string(kOtherHead)));
    for (const Case& c : typed) {
      SCOPED_TRACE(c.what);
      const char* field = c.column == kCompanyColumn ? "CODIGO_EMPRESA" : "CONTA";
      const db::Value before = mappings.fieldByName(field).value();
      // The answer is registered before the edit: each refusal must raise exactly this box, or
      // `host.unused()` at the end is not empty.
      host.answer(c.message, ui::ModalResult::Ok);
      ui::user::editCell(w.cxGridMapeamento, row, c.column, c.typed);
      EXPECT_EQ(mappings.state(), db::DatasetState::Insert);
      // A refused value is not kept; the field holds what it held before the edit and the row
      // stays in Insert.
      EXPECT_EQ(mappings.fieldByName(field).value(), before);
    }
    // A code of 0 is not looked up; the account must be given before the post.
    ASSERT_TRUE(ui::user::editCell(w.cxGridMapeamento, row, kAccountColumn, "0"));
    host.answer("É necessário informar a Conta Contábil para o Mapeamento de Contas! ", ui::ModalResult::Ok);
    app.dispatch([&] { mappings.post(); });
    EXPECT_EQ(mappings.state(), db::DatasetState::Insert);
    // The assessment's own company, with its own account, is refused at the post, and so is the closing.
    ASSERT_TRUE(ui::user::editCell(w.cxGridMapeamento, row, kCompanyColumn, "1"));
    ASSERT_TRUE(ui::user::editCell(w.cxGridMapeamento, row, kAccountColumn,
                                   std::to_string(chart.dataset.fieldByName("CONTA").asInteger())));
    host.answer("A Empresa informada deverá ser diferente da Empresa da Apuração! Por favor, verifique! ",
                ui::ModalResult::Ok);
    ASSERT_TRUE(ui::user::click(w.B_Sair));
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(mappings.state(), db::DatasetState::Insert);
    mappings.cancel();
    EXPECT_TRUE(ui::user::click(w.B_Sair));
  });
  EXPECT_EQ(stored("SELECT COUNT(*) FROM ECD_CONTA_CONSOLIDADA"), 0);
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(ConsolidatedAccountWindow, EliminatedValuesAreStoredRowByRow) {
  const std::string valueRows = "SELECT COUNT(*) FROM ECD_VALOR_ELIMINADO WHERE ID_APURACAO_CONTABIL = 2"
                                " AND CODIGO_CONTA_CONTABIL = ";
  onWindow([&](Window& w) {
    db::Dataset& values = w.Q_ValoresElimindados.dataset;
    ui::DataGrid& grid = w.cxGridValoresEliminados;
    // No eliminated values are seeded, so the grid starts empty and the new row is row 0
    // throughout.
    EXPECT_EQ(values.recordCount(), 0u);
    EXPECT_FALSE(w.B_AlterarValor.enabled());
    ASSERT_TRUE(ui::user::click(w.B_InserirValor));
    EXPECT_EQ(values.fieldByName("CODIGO_CONTA_CONTABIL").asInteger(), account);
    // The participant: a branch is refused, the search offers every head company, the own one included.
    host.answer("Empresa não encontrada ou não é uma Empresa Matriz!", ui::ModalResult::Ok);
    // A branch is refused as participant and the field stays null.
    ui::user::editCell(grid, 0, kCompanyColumn, std::to_string(kBranch));
    EXPECT_TRUE(values.fieldByName("EMPRESA_PARTICIPANTE").isNull());
    std::vector<std::int64_t> companies;
    chooseInSearch(kOtherHead, &companies);
    pressColumnButton(grid, kCompanyColumn);
    // Unlike the mapping search, the participant search offers company 1 exactly once.
    EXPECT_EQ(std::count(companies.begin(), companies.end(), 1), 1);
    EXPECT_EQ(values.fieldByName("RAZAO_SOCIAL").asString(), "Controlada Norte");
    // The counterpart is an account of the assessment's company.
    host.answer("Não é permitido informar Contas Sintéticas! Por favor, verifique!", ui::ModalResult::Ok);
    // The counterpart is looked up among company 1's accounts: its synthetic account is refused,
    // and company 5's analytic 902 is not found there.
    ui::user::editCell(grid, 0, kAccountColumn,
                       std::to_string(stored("SELECT CONTA FROM CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL = " +
                                             std::to_string(ownSynthetic))));
    host.answer("Conta Contábil não encontrada!", ui::ModalResult::Ok);
    ui::user::editCell(grid, 0, kAccountColumn, std::to_string(kOtherAnalytic));
    chooseInSearch(counterpart);
    pressColumnButton(grid, kAccountColumn);
    EXPECT_EQ(values.fieldByName("CONTRA_PARTIDA").asInteger(), counterpartId);
    EXPECT_FALSE(values.fieldByName("DESCRICAO_CONTRA_PARTIDA").asString().empty());
    // The value is typed with a decimal comma; the grid shows it with a thousands point (729).
    ASSERT_TRUE(ui::user::editCell(grid, 0, kValueColumn, "1250,75"));
    host.answer("O tipo deve ser D (Débito) ou C (Crédito)! Por favor, verifique!", ui::ModalResult::Ok);
    ui::user::editCell(grid, 0, kTypeColumn, "X");
    // Any type other than D or C raises the box; a lowercase "d" is accepted and stored uppercase.
    ASSERT_TRUE(ui::user::editCell(grid, 0, kTypeColumn, "d"));
    EXPECT_EQ(values.fieldByName("TIPO").asString(), "D");
    values.post();
    EXPECT_EQ(stored(valueRows + std::to_string(account) + " AND EMPRESA_PARTICIPANTE = 5 AND TIPO = 'D'"
                     " AND CONTRA_PARTIDA = " + std::to_string(counterpartId)),
              1);
    EXPECT_EQ(db::Query(connection, "SELECT VALOR FROM ECD_VALOR_ELIMINADO").scalar().asDecimal(),
              values.fieldByName("VALOR").asDecimal());
    EXPECT_EQ(grid.cellText(0, kValueColumn), "1.250,75");

    // Altered: stored at once.
    ASSERT_TRUE(ui::user::click(w.B_AlterarValor));
    EXPECT_EQ(values.state(), db::DatasetState::Edit);
    ASSERT_TRUE(ui::user::editCell(grid, 0, kTypeColumn, "C"));
    // An altered row is posted on its own and stored at once, with no window close needed.
    values.post();
    EXPECT_EQ(stored(valueRows + std::to_string(account) + " AND TIPO = 'C'"), 1);

    // Deleted after the question.
    host.answer("Deseja excluir registro?", ui::ModalResult::Yes);
    // The menu item deletes just as the button does, after the same question.
    ASSERT_TRUE(ui::user::click(w.ExcluirValor1));
    EXPECT_EQ(values.recordCount(), 0u);
    EXPECT_EQ(stored(valueRows + std::to_string(account)), 0);
    // A new row left untouched is not stored when the window closes.
    ASSERT_TRUE(ui::user::click(w.B_InserirValor));
    EXPECT_TRUE(ui::user::click(w.B_Sair));
  });
  EXPECT_EQ(stored("SELECT COUNT(*) FROM ECD_VALOR_ELIMINADO"), 0);
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(ConsolidatedAccountWindow, AWriteTheDatabaseRefusesStoresNothingAndSaysWhy) {
  onWindow([&](Window& w) {
    db::Dataset& mappings = w.Q_Mapeamento.dataset;
    ASSERT_TRUE(ui::user::click(w.B_InserirMapeamento));
    const std::size_t row = mappings.recNo();
    ASSERT_TRUE(ui::user::editCell(w.cxGridMapeamento, row, kCompanyColumn, std::to_string(kOtherHead)));
    ASSERT_TRUE(ui::user::editCell(w.cxGridMapeamento, row, kAccountColumn, std::to_string(kOtherAnalytic)));
    // Another desk removes the chosen account meanwhile.
    connection.execute("DELETE FROM CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL = 9902");
    // OK boxes are accepted only around the post, so boxes raised elsewhere still have to be
    // scripted.
    host.answerOkBoxes(true);
    app.dispatch([&] { mappings.post(); });
    host.answerOkBoxes(false);
    // After the failed post the row is left in Edit with the chosen account still in it, so the
    // user can correct it or give up.
    EXPECT_EQ(mappings.state(), db::DatasetState::Edit);
    EXPECT_EQ(mappings.fieldByName("CONTA_CONSOLIDADA").asInteger(), kOtherAnalyticId);
    // Given up: the row never stored is gone.
    mappings.cancel();
    // Cancelling drops the never-stored row and leaves only the own row, with no pending update to
    // retry on close.
    EXPECT_EQ(mappings.recordCount(), 1u);
    EXPECT_FALSE(mappings.updatesPending());
    EXPECT_TRUE(ui::user::click(w.B_Sair));
  });
  ASSERT_FALSE(host.messages().empty());
  const ui::MessageRequest& said = host.messages().back();
  EXPECT_TRUE(said.text.starts_with("Não foi possível gravar o registro.\n")) << said.text;
  // The message must carry more than its fixed first line, i.e. the reason for the refusal follows
  // the newline.
  EXPECT_GT(said.text.size(), std::string("Não foi possível gravar o registro.\n").size());
  EXPECT_EQ(said.icon, ui::MessageIcon::Error);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM ECD_CONTA_CONSOLIDADA"), 0);
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(ConsolidatedAccountWindow, InEnglishNoPortugueseIsLeft) {
  auto& dispatcher = app.create<i18n::LanguageDispatcher>("siLangDispatcher_Main");
  // Language 3 is the one whose captions and messages below are in English.
  dispatcher.setActiveLanguage(3);
  onWindow([&](Window& w) {
    EXPECT_EQ(w.caption(), "Details - Consolidated Chart of Accounts");
    EXPECT_EQ(w.cxGridMapeamento.columnCaption(kCompanyColumn), "Code");
    EXPECT_EQ(w.B_InserirValor.hint(), "Insert item");
    // Checks every text of the window for Portuguese that was left untranslated, except "D/C",
    // "&OK" and "OK".
    EXPECT_EQ(i18n::testing::textsLeftInPortuguese(dispatcher, w, i18n::Language::English, {"D/C", "&OK", "OK"}),
              std::vector<std::string>{});
    ASSERT_TRUE(ui::user::click(w.B_InserirMapeamento));
    host.answer("Company not found or not a head company!", ui::ModalResult::Ok);
    ui::user::editCell(w.cxGridMapeamento, w.Q_Mapeamento.dataset.recNo(), kCompanyColumn, std::to_string(kBranch));
    ASSERT_TRUE(ui::user::editCell(w.cxGridMapeamento, w.Q_Mapeamento.dataset.recNo(), kCompanyColumn,
                                   std::to_string(kOtherHead)));
    host.answer("The account must be given for the account mapping! ", ui::ModalResult::Ok);
    // Closing tries to post the row that has a company but no account; the English box refuses it
    // and the window stays open until the row is cancelled.
    ASSERT_TRUE(ui::user::click(w.B_Sair));
    w.Q_Mapeamento.dataset.cancel();
    EXPECT_TRUE(ui::user::click(w.B_Sair));
  });
  EXPECT_TRUE(host.unused().empty());
}

}  // namespace
}  // namespace apuracao::assessment::testing
