// The "IRPJ e CSLL" page driven as the user drives it, on the tiny demo company
// (assessment 1 of 2024 closed, 2 of 2025 open; neither has book rows yet):
// the period rows created on the first entry only, the quarter or annual
// pages, the code order, which lines open the line window and when the totals
// are asked for, the closing lock, and the part B accounts with their window.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/tests/TinyCompanyWindows.h"
#include "platform/db/Query.h"

namespace apuracao::assessment::testing {
namespace {

class DetailTaxBooks : public TinyCompanyWindows {
 protected:
  // Installs counting handlers for the two period-creation procedures before any window opens, so
  // every call made while the books page is entered or its tabs are switched is counted.
  DetailTaxBooks() {
    // Count the creations, then let the server create the rows.
    for (auto [name, counter] : {std::pair{"InserePeriodosLalur", &lalurCreations},
                                 std::pair{"InserePeriodosLacs", &lacsCreations}}) {
      // The handler is registered under the schema-qualified name. It captures `name` and the
      // counter pointer by value, so it stays valid after the loop ends; the counter points into
      // this fixture.
      connection.registerProcedure(std::string("KORVA_FIS.PKG_APURACAO_CONTABIL.") + name,
                                   [name, counter](db::Connection& c, std::span<const db::Value> arguments) {
                                     ++*counter;
                                     // Forwards the same arguments to the unqualified procedure,
                                     // so the period rows are still created and the tests see real
                                     // lists rather than empty ones.
                                     return c.call(std::string("PKG_APURACAO_CONTABIL.") + name,
                                                   std::vector<db::Value>(arguments.begin(), arguments.end()));
                                   });
    }
  }

  // Sets the assessment's ECF_FORMA_APURACAO. The tests use 'A', which gives one "Anual" page, and
  // 'T', which gives four quarter pages.
  void setForm(std::int64_t id, const char* form) {
    db::Query update(connection, "UPDATE APURACAO_CONTABIL SET ECF_FORMA_APURACAO = :forma WHERE ID_APURACAO_CONTABIL = :id");
    update.setParam("forma", std::string(form));
    update.setParam("id", id);
    update.execute();
    // The list window holds the row the detail window edits.
    list().MainTable.close();
    // Without the close and reopen, the detail window would still start from the list's old row
    // and show the previous form.
    list().MainTable.open();
  }

  // Opens assessment `id` on "IRPJ e CSLL" and runs `script`; the window is then left without saving.
  void onBooks(std::int64_t id, const std::function<void(TF_ApuracaoContabilDetalhe&)>& script) {
    // The recorder is installed before the IRPJ e CSLL tab is chosen, so a totals request made
    // while the tab is entered is also captured.
    onAssessment(id, [&](TF_ApuracaoContabilDetalhe& f) {
      f.totalsRequested = [this](const TaxBook& book, const db::Value& start, const db::Value& end) {
        totals.push_back({std::string(book.name), start, end});
      };
      EXPECT_TRUE(ui::user::choose(f.PageControl2, f.TbS_IRPJ_CSLL.pageIndex()));
      script(f);
      // Leaving without saving keeps the assessment row unchanged between cases. Rows that the
      // line and account windows store themselves remain, as the later counts show.
      leaveWithoutSaving(f);
    });
  }

  // Expects a single-value query such as COUNT(*) and returns it as an integer.
  std::int64_t count(const std::string& sql) {
    db::Query q(connection, sql);
    return q.scalar().asInt();
  }

  // The row of the list holding this line code.
  static std::size_t rowOf(const db::Dataset& list, const std::string& code) {
    // Compares CODIGO_LANCAMENTO as text, so "166" and "166.03" are distinct, and returns the
    // first matching row.
    for (std::size_t row = 0; row < list.recordCount(); ++row)
      if (list.valueAt(row, list.fieldByName("CODIGO_LANCAMENTO")).asText() == code) return row;
    // On a miss, the failure is recorded and row 0 is returned, so the calling expectation still
    // runs instead of the test stopping.
    ADD_FAILURE() << "no line " << code;
    return 0;
  }

  // The first row whose TIPO is `kind`.
  static std::optional<std::size_t> findKind(const db::Dataset& list, const std::string& kind) {
    // Returns nothing when no row has that TIPO. The closed-lines loop relies on this to skip
    // kinds that a book's list does not contain.
    for (std::size_t row = 0; row < list.recordCount(); ++row)
      if (list.valueAt(row, list.fieldByName("TIPO")).asText() == kind) return row;
    return std::nullopt;
  }
  // Like rowOf, records a failure and falls back to row 0 when the kind is absent.
  static std::size_t firstOfKind(const db::Dataset& list, const std::string& kind) {
    const auto row = findKind(list, kind);
    if (!row) ADD_FAILURE() << "no line of kind " << kind;
    return row.value_or(0);
  }

  // One call to totalsRequested: the book's name ("LALUR" or "LACS") and the period bounds it was
  // asked for.
  struct TotalsRequest {
    std::string book;
    db::Value start;
    db::Value end;
  };

  // Reset per case by the first test; a second visit within the same case deliberately keeps the
  // count.
  int lalurCreations = 0;
  int lacsCreations = 0;
  std::vector<TotalsRequest> totals;
};

TEST_F(DetailTaxBooks, EnteringCreatesEachBooksPeriodsOnceAndListsThemInCodeOrder) {
  struct Case {
    const char* form;
    int pages;
  };
  // An annual form shows one page captioned "Anual"; a quarterly form shows four, with the first
  // captioned "1º Trimestre".
  for (const Case& c : {Case{"A", 1}, Case{"T", 4}}) {
    SCOPED_TRACE(c.form);
    // Both book tables are emptied, so each case starts as a first entry and the procedures must
    // run again.
    connection.execute("DELETE FROM APURACAO_LALUR; DELETE FROM APURACAO_LACS");
    lalurCreations = lacsCreations = 0;
    setForm(2, c.form);
    onBooks(2, [&](TF_ApuracaoContabilDetalhe& f) {
      EXPECT_EQ(lalurCreations, 1);
      EXPECT_EQ(lacsCreations, 0) << "LACS waits for its own tab";
      EXPECT_EQ(f.PgC_LALUR_LACS_L210.activePage(), &f.TBS_Lalur);
      EXPECT_EQ(f.lalur.bookPages.activePage(), &f.lalur.m010Tab);
      EXPECT_EQ(f.lalur.quarters[0].page.caption(), c.pages == 1 ? "Anual" : "1º Trimestre");
      for (std::size_t q = 1; q < 4; ++q) EXPECT_EQ(f.lalur.quarters[q].page.tabVisible(), c.pages == 4);
      std::size_t listed = 0;
      // Only the visible pages are summed. Equality with the table count means each of assessment
      // 2's rows is listed on exactly one page.
      for (int q = 0; q < c.pages; ++q) listed += f.lalur.quarters[static_cast<std::size_t>(q)].list.dataset.recordCount();
      EXPECT_GT(listed, 0u);
      EXPECT_EQ(static_cast<std::int64_t>(listed), count("SELECT COUNT(*) FROM APURACAO_LALUR WHERE ID_APURACAO_CONTABIL = 2"));
      const db::Dataset& first = f.lalur.quarters[0].list.dataset;
      // A subcode is listed between its parent code and the next code.
      EXPECT_LT(rowOf(first, "166"), rowOf(first, "166.03"));
      EXPECT_LT(rowOf(first, "166.03"), rowOf(first, "167"));
      // The profit line is drawn bold, an exclusion is not.
      EXPECT_TRUE(f.lalur.quarters[0].grid.cellStyle(rowOf(first, "2"), 1).bold);
      EXPECT_FALSE(f.lalur.quarters[0].grid.cellStyle(rowOf(first, "166"), 1).bold);
      // DT_I and DT_F show the period bounds as day/month. The first page ends at 31/12 when
      // annual and at 31/03 when quarterly.
      EXPECT_EQ(first.fieldByName("DT_I").asString(), "01/01");
      EXPECT_EQ(first.fieldByName("DT_F").asString(), c.pages == 1 ? "31/12" : "31/03");
      if (c.pages == 4) {
        const db::Dataset& third = f.lalur.quarters[2].list.dataset;
        // The third quarter page holds the rows starting 2025-07-01, with DT_F 30/09.
        EXPECT_EQ(third.fieldByName("DATA_INICIAL").value(), db::Value(db::Date(2025, 7, 1)));
        EXPECT_EQ(third.fieldByName("DT_F").asString(), "30/09");
      }

      // LACS periods are created only now, on the first choice of the LACS tab.
      ASSERT_TRUE(ui::user::choose(f.PgC_LALUR_LACS_L210, f.TBS_Lacs.pageIndex()));
      EXPECT_EQ(lacsCreations, 1);
      const db::Dataset& lacs = f.lacs.quarters[0].list.dataset;
      ASSERT_GT(lacs.recordCount(), 0u);
      for (std::size_t row = 0; row < lacs.recordCount(); ++row)
        EXPECT_FALSE(lacs.valueAt(row, lacs.fieldByName("TIPO_LANCAMENTO")).isNull()) << "read as E";
      // Back and forth: the rows exist, nothing is created again.
      ASSERT_TRUE(ui::user::choose(f.PgC_LALUR_LACS_L210, f.TBS_Lalur.pageIndex()));
      ASSERT_TRUE(ui::user::choose(f.PgC_LALUR_LACS_L210, f.TBS_Lacs.pageIndex()));
      EXPECT_EQ(lalurCreations, 1);
      EXPECT_EQ(lacsCreations, 1);
    });
    onBooks(2, [&](TF_ApuracaoContabilDetalhe&) { EXPECT_EQ(lalurCreations, 1) << "a later visit creates nothing"; });
  }
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DetailTaxBooks, OnlyEditableLinesOpenAndOnlyAChangedValueAsksForTheTotals) {
  struct Case {
    const char* form;
    bool lacs;
    std::size_t quarter;
    db::Date start;
    db::Date end;
  };
  // The LALUR case uses quarter index 1, the second quarter (2025-04-01 to 2025-06-30). The LACS
  // case uses the single annual page, which spans the whole of 2025.
  const Case cases[] = {
      {"T", false, 1, db::Date(2025, 4, 1), db::Date(2025, 6, 30)},
      {"A", true, 0, db::Date(2025, 1, 1), db::Date(2025, 12, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    connection.execute("DELETE FROM APURACAO_LALUR; DELETE FROM APURACAO_LACS");
    setForm(2, c.form);
    totals.clear();
    onBooks(2, [&](TF_ApuracaoContabilDetalhe& f) {
      if (c.lacs) {
        ASSERT_TRUE(ui::user::choose(f.PgC_LALUR_LACS_L210, f.TBS_Lacs.pageIndex()));
      }
      TaxBookPage& book = c.lacs ? f.lacs : f.lalur;
      ASSERT_TRUE(ui::user::choose(book.bookPages, book.partATab.pageIndex()));
      TaxBookPage::Quarter& quarter = book.quarters[c.quarter];
      ASSERT_TRUE(ui::user::choose(book.quarterPages, quarter.page.pageIndex()));
      db::Dataset& list = quarter.list.dataset;
      EXPECT_TRUE(book.totalsButton.enabled());

      // Computed and label lines stay closed, to the button and to a double click.
      int closedKinds = 0;
      // Rows of kinds R, CA and CNA must leave Modify disabled. The double click must open
      // nothing, because no window is scripted for it here.
      for (const char* kind : {"R", "CA", "CNA"}) {
        const auto row = findKind(list, kind);
        if (!row) continue;
        ++closedKinds;
        ASSERT_TRUE(ui::user::selectRow(quarter.grid, *row));
        EXPECT_FALSE(quarter.modify.enabled()) << kind;
        ui::user::doubleClick(quarter.grid);
      }
      // At least two of the three closed kinds must be present, so this loop cannot pass
      // vacuously.
      EXPECT_GE(closedKinds, 2);
      const std::size_t editable = firstOfKind(list, "E");
      ASSERT_TRUE(ui::user::selectRow(quarter.grid, editable));
      EXPECT_TRUE(quarter.modify.enabled());
      // The key of the selected editable line; the line window must open on this same record.
      const std::int64_t key = list.fieldByName(std::string(book.book().periodKey)).asInteger();

      // Closed without a change: no totals.
      host.onModal(c.lacs ? "TF_Lacs_DemonstracaoLucro_Detalhes" : "TF_Lalur_DemonstracaoLucro_Detalhes",
                   [&](ui::Form& form) {
                     auto& w = static_cast<TF_DemonstracaoLucro_Detalhes&>(form);
                     // The window edits the page's lineQuery dataset, not the list. M_Linha
                     // carries the assessment, the company and the 0-based page index.
                     EXPECT_EQ(w.MainTable, &book.lineQuery.dataset);
                     EXPECT_EQ(w.M_Linha.idApuracaoContabil, 2);
                     EXPECT_EQ(w.M_Linha.codigoEmpresa, 1);
                     EXPECT_EQ(w.M_Linha.trimestre, static_cast<int>(c.quarter));
                     EXPECT_EQ(w.MainTable->fieldByName(std::string(book.book().periodKey)).asInteger(), key);
                     EXPECT_TRUE(ui::user::click(w.B_Sair));
                   });
      // Closing the window with Sair and no change must not ask for totals.
      ASSERT_TRUE(ui::user::click(quarter.modify));
      EXPECT_TRUE(totals.empty());

      // A new value: stored, listed, and the totals of the period shown are asked for.
      host.onModal(c.lacs ? "TF_Lacs_DemonstracaoLucro_Detalhes" : "TF_Lalur_DemonstracaoLucro_Detalhes",
                   [&](ui::Form& form) {
                     auto& w = static_cast<TF_DemonstracaoLucro_Detalhes&>(form);
                     w.MainTable->fieldByName("VALOR").setValue(*db::Decimal::parse("1234.5"));
                     w.MainTable->fieldByName("HISTORICO").setValue(std::string("ajuste"));
                     EXPECT_TRUE(ui::user::click(w.B_Grava));
                   });
      // A double click on an editable line opens the same window as Modify.
      ui::user::doubleClick(quarter.grid);
      // Exactly one request is made, for the period shown. In the quarterly case its start is
      // 2025-04-01 and its end 2025-06-30.
      ASSERT_EQ(totals.size(), 1u);
      EXPECT_EQ(totals[0].book, c.lacs ? "LACS" : "LALUR");
      EXPECT_EQ(totals[0].start, db::Value(c.start));
      EXPECT_EQ(totals[0].end, db::Value(c.end));
      // The list is reopened after the save, yet the cursor returns to the edited line.
      EXPECT_EQ(list.fieldByName(std::string(book.book().periodKey)).asInteger(), key) << "the line stays current";
      // 1234.5 is displayed with a dot for thousands and a comma for decimals: "1.234,50".
      EXPECT_EQ(list.fieldByName("VALOR").displayText(), "1.234,50");
      EXPECT_FALSE(book.waitLabel.visible());
    });
    const std::string table(c.lacs ? "APURACAO_LACS" : "APURACAO_LALUR");
    // The value is in the book's table even though the detail window was left without saving, so
    // the line window stores its row itself.
    EXPECT_EQ(count("SELECT COUNT(*) FROM " + table + " WHERE VALOR = 1234.5 AND HISTORICO = 'ajuste'"), 1);
    EXPECT_TRUE(host.unused().empty());
  }
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DetailTaxBooks, AClosedAssessmentShowsItsBooksButOpensNothing) {
  // Adds an IRPJ ('I') part B account to assessment 1, so the closed assessment has a row to show.
  connection.execute(
      "INSERT INTO APURACAO_LALUR_CONTAS_PARTEB (ID_LALUR_CONTAS_PARTEB, ID_APURACAO_CONTABIL, CODIGO_CONTA, DESCRICAO,"
      " ID_APURACAO_LALUR_TABELA_RFB, SALDO_INICIAL, TIPO, TIPO_TRIBUTO) VALUES (900, 1, 'PB1', 'CONTA', 1, 10, 'C', 'I')");
  onBooks(1, [&](TF_ApuracaoContabilDetalhe& f) {
    EXPECT_TRUE(f.apFechada);
    EXPECT_EQ(f.Q_M010.dataset.recordCount(), 1u);
    // On both books, the totals button and the three account buttons are disabled.
    for (TaxBookPage* book : {&f.lalur, &f.lacs}) {
      EXPECT_FALSE(book->totalsButton.enabled());
      for (ui::Button* button : {&book->addAccount, &book->changeAccount, &book->removeAccount})
        EXPECT_FALSE(button->enabled()) << button->name();
    }
    // With the lock on, double-clicking the account list and clicking the disabled totals button
    // must open no window.
    ui::user::doubleClick(f.lalur.accounts);
    TaxBookPage::Quarter& first = f.lalur.quarters[0];
    ASSERT_TRUE(ui::user::choose(f.lalur.bookPages, f.lalur.partATab.pageIndex()));
    ASSERT_GT(first.list.dataset.recordCount(), 0u) << "the lists stay readable";
    ASSERT_TRUE(ui::user::selectRow(first.grid, firstOfKind(first.list.dataset, "E")));
    EXPECT_FALSE(first.modify.enabled());
    ui::user::doubleClick(first.grid);
    ui::user::click(f.lalur.totalsButton);
  });
  EXPECT_TRUE(totals.empty());
  // The only modal shown is the detail window itself, so none of the double clicks or button
  // clicks opened another.
  EXPECT_TRUE(host.modalForms().size() == 1u) << "only the detail window was shown";
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DetailTaxBooks, APartBAccountStartsWithItsDefaultsAndIsCheckedBeforeItIsStored) {
  // Adds a code whose validity ended in 2019. The search count below covers only codes with no end
  // date, so this code must not be offered.
  connection.execute(
      "INSERT INTO APURACAO_LALUR_TABELA_RFB VALUES (9000, 'X9', 'CÓDIGO ANTIGO', 'A', '2010-01-01', '2019-12-31')");
  onBooks(2, [&](TF_ApuracaoContabilDetalhe& f) {
    EXPECT_TRUE(f.Q_M010.dataset.isEmpty());
    EXPECT_FALSE(f.lalur.changeAccount.enabled());
    host.onModal("TF_Lalur_IdentificacaoConta_Detalhes", [&](ui::Form& form) {
      auto& w = static_cast<TF_Lalur_IdentificacaoConta_Detalhes&>(form);
      db::Dataset& account = *w.MainTable;
      // A new account gets an id, assessment 2, a zero balance, TIPO "C", the same date for
      // creation and limit, and TIPO_TRIBUTO "I" on the LALUR tab, with that choice locked.
      EXPECT_GT(account.fieldByName("ID_LALUR_CONTAS_PARTEB").asInteger(), 0);
      EXPECT_EQ(account.fieldByName("ID_APURACAO_CONTABIL").asInteger(), 2);
      EXPECT_EQ(account.fieldByName("SALDO_INICIAL").asInteger(), 0);
      EXPECT_EQ(account.fieldByName("TIPO").asString(), "C");
      EXPECT_EQ(account.fieldByName("DATA_CRIACAO").value(), db::Value(db::Date(2025, 6, 10)));
      EXPECT_EQ(account.fieldByName("DATA_LIMITE").value(), db::Value(db::Date(2025, 6, 10)));
      EXPECT_EQ(account.fieldByName("TIPO_TRIBUTO").asString(), "I");
      EXPECT_FALSE(w.rgTipoTributo.enabled());
      EXPECT_EQ(w.LBLDescTipo.caption(), "Para valores que aumentam o lucro real em períodos subsequentes");
      // Index 1 of DBC_Tipo is the type later stored as 'D', as the count at the end checks.
      ASSERT_TRUE(ui::user::choose(w.DBC_Tipo, 1));
      EXPECT_EQ(w.LBLDescTipo.caption(),
                "Para prejuízos ou valores que reduzam o lucro real em períodos subsequentes.");

      // Created inside the period: no opening balance; before it: one may be typed.
      ASSERT_TRUE(ui::user::type(w.DTEDT_Criacao, "31/12/2024"));
      EXPECT_TRUE(w.DBE_SaldoInicial.enabled());
      ASSERT_TRUE(ui::user::type(w.DBE_SaldoInicial, "500"));
      // A creation date before 2025 enables the opening balance. Moving it inside the period
      // disables the balance and resets the typed 500 to 0.
      ASSERT_TRUE(ui::user::type(w.DTEDT_Criacao, "02/01/2025"));
      EXPECT_FALSE(w.DBE_SaldoInicial.enabled());
      EXPECT_EQ(account.fieldByName("SALDO_INICIAL").asInteger(), 0);

      // The checks, in their order.
      const std::pair<const char*, const char*> missing[] = {
          {"DBE_CodigoConta", "Por favor, informe o Código Conta!"},
          {"DBE_Descricao", "Por favor, informe a Descrição!"},
          {"DBE_CodigoPadraoParteB", "Por favor, informe o Código Padrão da Parte B!"},
      };
      // Each save shows the next message in order and keeps the window open. Each field is filled
      // only after its own message, so the next check is reached.
      for (const auto& [edit, message] : missing) {
        host.answer(message, ui::ModalResult::Ok);
        ASSERT_TRUE(ui::user::click(w.B_Grava));
        EXPECT_TRUE(w.visible());
        if (std::string(edit) == "DBE_CodigoConta") {
          // The code is typed as "pb-01" and later read back as "PB-01".
          ASSERT_TRUE(ui::user::typeKeys(w.DBE_CodigoConta, "pb-01"));
        } else if (std::string(edit) == "DBE_Descricao") {
          ASSERT_TRUE(ui::user::type(w.DBE_Descricao, "Prejuizos"));
        }
      }
      // A code that is not in the table is refused as it is left.
      host.answer("Código não encontrado, por favor, verifique!", ui::ModalResult::Ok);
      // The result of typing is not asserted because the code is refused when the field is left;
      // the foreign key stays null.
      ui::user::type(w.DBE_CodigoPadraoParteB, "ZZZ");
      EXPECT_TRUE(account.fieldByName("ID_APURACAO_LALUR_TABELA_RFB").isNull());

      // The search offers the codes in force at the end of the assessment only.
      host.onModal("TF_PesquisaGlobal5", [&](ui::Form&) {
        EXPECT_EQ(static_cast<std::int64_t>(search.Query.recordCount()),
                  count("SELECT COUNT(*) FROM APURACAO_LALUR_TABELA_RFB WHERE DATA_FIM_VIGENCIA IS NULL"));
        // Choosing code "1000" fills both the code and its table id (1), and shows the code's
        // description.
        ASSERT_TRUE(search.Query.locate("Código", db::Value(std::string("1000"))));
        search.setModalResult(ui::ModalResult::Ok);
      });
      ASSERT_TRUE(ui::user::click(w.B_CodPadraoParteB));
      EXPECT_EQ(account.fieldByName("CODIGO_TABELA_RFB").asString(), "1000");
      EXPECT_EQ(account.fieldByName("ID_APURACAO_LALUR_TABELA_RFB").asInteger(), 1);
      EXPECT_EQ(w.LblDescCodigoPadraoParteB.caption(), "Prejuízo Fiscal Operacional - Atividade Geral");
      // The later checks, each alone.
      const std::pair<const char*, const char*> later[] = {
          {"DATA_CRIACAO", "Por favor, informe a Data de Criação!"},
          {"SALDO_INICIAL", "Por favor, informe o Saldo Inicial!"},
          {"TIPO", "Por favor, informe o Tipo!"},
      };
      // Each column is cleared alone and then restored, so only its own check can fire; the window
      // must stay open each time.
      for (const auto& [column, message] : later) {
        const db::Value kept = account.fieldByName(column).value();
        account.fieldByName(column).setValue(db::Value());
        host.answer(message, ui::ModalResult::Ok);
        ASSERT_TRUE(ui::user::click(w.B_Grava));
        EXPECT_TRUE(w.visible()) << column;
        account.fieldByName(column).setValue(kept);
      }
      // With every check met, the save closes the window.
      ASSERT_TRUE(ui::user::click(w.B_Grava));
      EXPECT_FALSE(w.visible());
    });
    ASSERT_TRUE(ui::user::click(f.lalur.addAccount));
    ASSERT_EQ(f.Q_M010.dataset.recordCount(), 1u);
    EXPECT_TRUE(f.lalur.changeAccount.enabled());
    EXPECT_EQ(f.Q_M010.dataset.fieldByName("CODIGO_CONTA").asString(), "PB-01");

    // The LACS tab lists only CSLL accounts, and a new one there is one.
    ASSERT_TRUE(ui::user::choose(f.PgC_LALUR_LACS_L210, f.TBS_Lacs.pageIndex()));
    EXPECT_TRUE(f.Q_M010.dataset.isEmpty());
    EXPECT_FALSE(f.lacs.changeAccount.enabled());
    host.onModal("TF_Lalur_IdentificacaoConta_Detalhes", [&](ui::Form& form) {
      auto& w = static_cast<TF_Lalur_IdentificacaoConta_Detalhes&>(form);
      EXPECT_EQ(w.MainTable->fieldByName("TIPO_TRIBUTO").asString(), "C");
      ASSERT_TRUE(ui::user::type(w.DBE_CodigoConta, "CS-01"));
      ASSERT_TRUE(ui::user::type(w.DBE_Descricao, "BASE NEGATIVA"));
      // Typing a code that exists, "1010", is accepted without the search window.
      ASSERT_TRUE(ui::user::type(w.DBE_CodigoPadraoParteB, "1010"));
      ASSERT_TRUE(ui::user::click(w.B_Grava));
    });
    ASSERT_TRUE(ui::user::click(f.lacs.addAccount));
    ASSERT_EQ(f.Q_M010.dataset.recordCount(), 1u);
    EXPECT_EQ(f.Q_M010.dataset.fieldByName("TIPO_TRIBUTO").asString(), "C");
  });
  // Both accounts are stored: PB-01 as IRPJ with TIPO 'D' and a zero balance, and CS-01 as CSLL.
  EXPECT_EQ(count("SELECT COUNT(*) FROM APURACAO_LALUR_CONTAS_PARTEB WHERE ID_APURACAO_CONTABIL = 2"
                  " AND ((TIPO_TRIBUTO = 'I' AND CODIGO_CONTA = 'PB-01' AND TIPO = 'D' AND SALDO_INICIAL = 0)"
                  "   OR (TIPO_TRIBUTO = 'C' AND CODIGO_CONTA = 'CS-01'))"),
            2);
  EXPECT_TRUE(host.unused().empty());
  EXPECT_TRUE(failures.empty()) << failures.front();
}

}  // namespace
}  // namespace apuracao::assessment::testing
