// The L210 tab of the "IRPJ e CSLL" page driven as the user drives it, on the
// tiny demo company (assessment 1 of 2024 closed, 2 of 2025 open, neither with
// L210 rows yet): the period rows created on the first entry only, one tab per
// quarter, typed "E" values storing the six computed lines of their quarter,
// the rows that cannot be typed, a tab change with a value still being typed,
// and the copy button.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assessment/tests/TinyCompanyWindows.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/erp/testing/RefusedWrite.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/i18n/testing/TextsLeftInPortuguese.h"

namespace apuracao::assessment::testing {
namespace {

// Column indices of Grid_L210 used by editCell, column() and cellStyle. Column 1, between them, is
// only inspected for the bold style of computed lines.
constexpr std::size_t kCodeColumn = 0, kValueColumn = 2;

// Fixture that opens the tiny company's windows and counts the calls that create L210 period rows.
// Its helpers read, write and count APURACAO_L210 rows of assessment 2 directly, beside the
// window.
class DetailL210 : public TinyCompanyWindows {
 protected:
  // Wraps the period-creating procedure so every call made under the schema-qualified name is
  // counted. The tests can then require exactly one creation per first entry.
  DetailL210() {
    connection.registerProcedure("KORVA_FIS.PKG_APURACAO_CONTABIL.INSERE_PERIODOS_L210",
                                 [this](db::Connection& c, std::span<const db::Value> arguments) {
                                   ++creations;
                                   // Forwards to the unqualified procedure with the same
                                   // arguments. The span is copied into a vector because call
                                   // takes one, so the rows are still really created.
                                   return c.call("PKG_APURACAO_CONTABIL.INSERE_PERIODOS_L210",
                                                 std::vector<db::Value>(arguments.begin(), arguments.end()));
                                 });
  }

  // Changes the assessment's form (quarterly "T" or annual "A") straight in the table, then closes
  // and reopens the list's MainTable so the list offers the updated row when the detail window
  // opens.
  void setForm(std::int64_t id, const char* form) {
    db::Query update(connection,
                     "UPDATE APURACAO_CONTABIL SET ECF_FORMA_APURACAO = :forma WHERE ID_APURACAO_CONTABIL = :id");
    update.setParam("forma", std::string(form));
    update.setParam("id", id);
    update.execute();
    list().MainTable.close();
    list().MainTable.open();
  }

  // Opens assessment `id` on the L210 tab and runs `script`; the window is then left without saving.
  void onL210(std::int64_t id, const std::function<void(TF_ApuracaoContabilDetalhe&)>& script) {
    // EXPECT rather than ASSERT, so `script` and the leaving step still run when a page cannot be
    // chosen, and the window is never left open.
    onAssessment(id, [&](TF_ApuracaoContabilDetalhe& f) {
      EXPECT_TRUE(ui::user::choose(f.PageControl2, f.TbS_IRPJ_CSLL.pageIndex()));
      EXPECT_TRUE(ui::user::choose(f.PgC_LALUR_LACS_L210, f.TbS_L210.pageIndex()));
      script(f);
      leaveWithoutSaving(f);
    });
  }

  // The stored value of a line of assessment 2 in the period starting on `start`, to the cent.
  std::string stored(const std::string& start, const std::string& code) {
    // Joins the type table to find the line by its code. A missing row and a NULL value both read
    // "0.00", so an untouched line and a line never created compare the same. For example, a
    // stored 100.1 reads "100.10".
    const db::Value v = db::Query(connection,
                                  "SELECT A.VALOR FROM APURACAO_L210 A JOIN TIPO_LANCAMENTO_L210 T"
                                  " ON T.ID_TIPO_LANCAMENTO_L210 = A.ID_TIPO_LANCAMENTO_L210"
                                  " WHERE A.ID_APURACAO_CONTABIL = 2 AND A.DATA_INICIAL = '" + start +
                                      "' AND T.CODIGO_LANCAMENTO = '" + code + "'")
                            .scalar();
    return v.isNull() ? "0.00" : v.asDecimal().format(2);
  }

  // Writes a value behind the window, finding the line type by code through the subquery. It only
  // updates, so the period rows must already exist, which is why the tests visit the tab once
  // before calling it.
  void store(const std::string& start, const std::string& code, const std::string& value) {
    connection.execute("UPDATE APURACAO_L210 SET VALOR = " + value +
                       " WHERE ID_APURACAO_CONTABIL = 2 AND DATA_INICIAL = '" + start +
                       "' AND ID_TIPO_LANCAMENTO_L210 IN (SELECT ID_TIPO_LANCAMENTO_L210 FROM TIPO_LANCAMENTO_L210"
                       " WHERE CODIGO_LANCAMENTO = '" + code + "')");
  }

  // Runs a query returning a single number, such as a COUNT(*), and reads it as an integer.
  std::int64_t count(const std::string& sql) { return db::Query(connection, sql).scalar().asInt(); }

  // Linear scan of the listed lines; the first row with the code wins. An unknown code records a
  // non-fatal failure and returns row 0, so the test goes on and reports the later mismatches too.
  static std::size_t rowOf(const db::Dataset& lines, const std::string& code) {
    for (std::size_t row = 0; row < lines.recordCount(); ++row)
      if (lines.valueAt(row, lines.fieldByName("CODIGO_LANCAMENTO")).asText() == code) return row;
    ADD_FAILURE() << "no line " << code;
    return 0;
  }

  // Incremented by the wrapper procedure; tests reset it before the visit they measure.
  int creations = 0;
};

TEST_F(DetailL210, EnteringCreatesThePeriodsOnceWithOneTabPerQuarter) {
  struct Case {
    const char* form;
    std::vector<std::string> tabs;
    const char* end;
  };
  // "T" gives four quarter tabs, with the first period ending 2025-03-31. "A" gives no tabs and a
  // single period running to 2025-12-31.
  const Case cases[] = {
      {"T", {"1º Trimestre", "2º Trimestre", "3º Trimestre", "4º Trimestre"}, "2025-03-31"},
      {"A", {}, "2025-12-31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // Each case starts without any L210 rows, so the visit must create them afresh, and the
    // counter is zeroed to match.
    connection.execute("DELETE FROM APURACAO_L210");
    creations = 0;
    setForm(2, c.form);
    onL210(2, [&](TF_ApuracaoContabilDetalhe& f) {
      EXPECT_EQ(creations, 1);
      EXPECT_EQ(f.l210.TbC_L210.tabs(), c.tabs);
      EXPECT_EQ(f.l210.TbC_L210.visible(), !c.tabs.empty());
      const db::Dataset& lines = f.l210.Q_Movimentos_L210.dataset;
      // Guards the count comparison below against an empty or nearly empty list.
      ASSERT_GT(lines.recordCount(), 90u);
      // Stored rows must equal listed lines times the number of periods. With four tabs and N
      // lines that is 4N; the annual case has no tabs, and max(…,1) makes it count as one period,
      // giving N.
      EXPECT_EQ(static_cast<std::int64_t>(lines.recordCount()) * static_cast<std::int64_t>(std::max<std::size_t>(c.tabs.size(), 1)),
                count("SELECT COUNT(*) FROM APURACAO_L210 WHERE ID_APURACAO_CONTABIL = 2"));
      // The dataset first shows the first period, starting on 1 January whatever the form.
      EXPECT_EQ(lines.fieldByName("DATA_INICIAL").value(), db::Value(db::Date(2025, 1, 1)));
      EXPECT_EQ(lines.fieldByName("DATA_FINAL").value(), db::Value(*db::Date::parseIso(c.end)));
      EXPECT_LT(rowOf(lines, "23"), rowOf(lines, "23.05"));
      EXPECT_LT(rowOf(lines, "23.05"), rowOf(lines, "24"));
      // Computed lines are drawn bold, typed ones are not.
      EXPECT_TRUE(f.l210.Grid_L210.cellStyle(rowOf(lines, "31"), 1).bold);
      EXPECT_FALSE(f.l210.Grid_L210.cellStyle(rowOf(lines, "30"), 1).bold);
      // Away and back: the rows exist, nothing is created again.
      ASSERT_TRUE(ui::user::choose(f.PgC_LALUR_LACS_L210, f.TBS_Lalur.pageIndex()));
      ASSERT_TRUE(ui::user::choose(f.PgC_LALUR_LACS_L210, f.TbS_L210.pageIndex()));
      EXPECT_EQ(creations, 1);
      EXPECT_EQ(f.l210.TbC_L210.tabs(), c.tabs);
    });
    // A fresh window on the same assessment must find the rows and create nothing more.
    onL210(2, [&](TF_ApuracaoContabilDetalhe&) { EXPECT_EQ(creations, 1) << "a later visit creates nothing"; });
  }
  // `failures` gathers the errors reported while the windows ran; none are expected here.
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DetailL210, TypedValuesStoreTheComputedLinesOfTheirQuarter) {
  // Typed texts use a comma decimal separator as the user types them. The computed values below
  // follow from them: 31 = 100.10 + 0.01 − 20.05 = 80.06; 37 = 50 − 0.99 = 49.01; 66 = −5.50; 69 =
  // 80.06 + 49.01 − 5.50 + 1.01 = 124.58; 98 = 10 − 3.33 + 0.50 = 7.17; 99 = 124.58 + 7.17 =
  // 131.75.
  setForm(2, "T");
  // Typed lines of the second quarter and what each computed line makes of them.
  const std::vector<std::pair<std::string, std::string>> typed = {
      {"2", "100,10"}, {"23.05", "0,01"}, {"30", "20,05"}, {"33", "50"},   {"36", "0,99"},
      {"65", "5,50"},  {"67", "1,01"},    {"71", "10"},    {"94", "3,33"}, {"97", "0,50"},
  };
  const db::Decimal own = db::Decimal::fromText("100.10") + db::Decimal::fromText("0.01") - db::Decimal::fromText("20.05");
  const db::Decimal resold = db::Decimal::fromText("50") - db::Decimal::fromText("0.99");
  const db::Decimal services = -db::Decimal::fromText("5.50");
  const db::Decimal goods = own + resold + services + db::Decimal::fromText("1.01");
  const db::Decimal rural = db::Decimal::fromText("10") - db::Decimal::fromText("3.33") + db::Decimal::fromText("0.50");
  const std::map<std::string, db::Decimal> expected = {{"31", own},     {"37", resold}, {"66", services},
                                                       {"69", goods},   {"98", rural},  {"99", goods + rural}};
  onL210(2, [&](TF_ApuracaoContabilDetalhe& f) {
    L210Page& page = f.l210;
    // Tab 1 is the second quarter, so the listed period now starts on 1 April.
    ASSERT_TRUE(ui::user::choose(page.TbC_L210, 1));
    db::Dataset& lines = page.Q_Movimentos_L210.dataset;
    EXPECT_EQ(lines.fieldByName("DATA_INICIAL").value(), db::Value(db::Date(2025, 4, 1)));
    for (const auto& [code, text] : typed)
      ASSERT_TRUE(ui::user::editCell(page.Grid_L210, rowOf(lines, code), kValueColumn, text)) << code;
    // Leaving the last typed row stores it.
    ASSERT_TRUE(ui::user::selectRow(page.Grid_L210, rowOf(lines, "99")));
    // Browse state shows that moving to row 99 posted the pending edit rather than leaving it
    // open.
    EXPECT_EQ(lines.state(), db::DatasetState::Browse);
    EXPECT_EQ(lines.fieldByName("CODIGO_LANCAMENTO").asString(), "99") << "the row left on stays current";
    for (const auto& [code, value] : expected) {
      // Each computed line is checked both in the table and in the listed dataset, so the grid is
      // refreshed after the post.
      EXPECT_EQ(stored("2025-04-01", code), value.format(2)) << code;
      EXPECT_EQ(lines.valueAt(rowOf(lines, code), lines.fieldByName("VALOR")).asDecimal().format(2), value.format(2))
          << code << " as listed";
    }
    // The grid still shows the typed value with the comma separator, while the table stores it
    // with a point.
    EXPECT_EQ(page.Grid_L210.cellText(rowOf(lines, "2"), kValueColumn), "100,10");
  });
  // The window was left without saving, yet the value stays: each row is stored when it is posted,
  // not by the window's save.
  EXPECT_EQ(stored("2025-04-01", "2"), "100.10");
  EXPECT_EQ(stored("2025-01-01", "31"), "0.00") << "other quarters stay as they were";
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DetailL210, ComputedLabelAndClosedRowsCannotBeTyped) {
  setForm(2, "T");
  onL210(2, [&](TF_ApuracaoContabilDetalhe& f) {
    L210Page& page = f.l210;
    const db::Dataset& lines = page.Q_Movimentos_L210.dataset;
    for (const char* code : {"31", "1", "99"}) {
      // From a typed row, whose value column is open.
      ASSERT_TRUE(ui::user::selectRow(page.Grid_L210, rowOf(lines, "2")));
      EXPECT_FALSE(page.Grid_L210.column(kValueColumn).readOnly);
      EXPECT_FALSE(ui::user::editCell(page.Grid_L210, rowOf(lines, code), kValueColumn, "7")) << code;
      EXPECT_TRUE(page.Grid_L210.column(kValueColumn).readOnly) << code;
    }
    // The code column is never editable, even on a typed line.
    EXPECT_FALSE(ui::user::editCell(page.Grid_L210, rowOf(lines, "2"), kCodeColumn, "7"));
    // Only a typed line's value is painted as open.
    EXPECT_EQ(page.Grid_L210.cellStyle(rowOf(lines, "2"), kValueColumn).background, ui::Color::tooltip());
    EXPECT_FALSE(page.Grid_L210.cellStyle(rowOf(lines, "31"), kValueColumn).background.has_value());
  });
  // No refused edit reached the table: no row anywhere holds 7.
  EXPECT_EQ(count("SELECT COUNT(*) FROM APURACAO_L210 WHERE VALOR = 7"), 0);

  onL210(1, [&](TF_ApuracaoContabilDetalhe& f) {
    EXPECT_TRUE(f.apFechada);
    L210Page& page = f.l210;
    const db::Dataset& lines = page.Q_Movimentos_L210.dataset;
    // Assessment 1 still lists its period lines after this visit, even though it is closed.
    ASSERT_GT(lines.recordCount(), 0u) << "the list stays readable";
    EXPECT_FALSE(ui::user::editCell(page.Grid_L210, rowOf(lines, "2"), kValueColumn, "7"));
    EXPECT_FALSE(page.Grid_L210.cellStyle(rowOf(lines, "2"), kValueColumn).background.has_value());
    EXPECT_TRUE(page.SPB_CopyL210.enabled()) << "a closed assessment can be copied from";
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM APURACAO_L210 WHERE VALOR = 7"), 0);
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DetailL210, ChangingTabsWithAValueBeingTypedStoresItAndComputesEveryQuarter) {
  setForm(2, "T");
  // The first visit only creates the period rows that store() below needs.
  onL210(2, [&](TF_ApuracaoContabilDetalhe&) {});
  // A third quarter value stored behind the page: its computed lines are stale until the change.
  store("2025-07-01", "33", "7.25");
  onL210(2, [&](TF_ApuracaoContabilDetalhe& f) {
    L210Page& page = f.l210;
    db::Dataset& lines = page.Q_Movimentos_L210.dataset;
    // The window opens on the first quarter, where the value is typed.
    ASSERT_EQ(page.TbC_L210.tabIndex(), 0);
    // The value is typed but the row is not left, so it is still pending when the tab changes.
    ASSERT_TRUE(ui::user::editCell(page.Grid_L210, rowOf(lines, "2"), kValueColumn, "12,34"));
    ASSERT_TRUE(ui::user::choose(page.TbC_L210, 3));
    // The tab change posted the pending edit, and the dataset now lists the fourth quarter.
    EXPECT_EQ(lines.state(), db::DatasetState::Browse);
    EXPECT_EQ(lines.fieldByName("DATA_INICIAL").value(), db::Value(db::Date(2025, 10, 1)));
  });
  for (const char* code : {"2", "31", "69", "99"}) EXPECT_EQ(stored("2025-01-01", code), "12.34") << code;
  for (const char* code : {"37", "69", "99"}) EXPECT_EQ(stored("2025-07-01", code), "7.25") << code;
  // The second quarter has no typed values, so its total stays 0.00.
  EXPECT_EQ(stored("2025-04-01", "99"), "0.00");
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DetailL210, TheCopyButtonOpensTheCopyOfTheTabShownAndReopensItsList) {
  setForm(2, "T");
  onL210(2, [&](TF_ApuracaoContabilDetalhe&) {});
  store("2025-04-01", "2", "40.40");
  store("2025-04-01", "31", "40.40");
  onL210(2, [&](TF_ApuracaoContabilDetalhe& f) {
    L210Page& page = f.l210;
    ASSERT_TRUE(ui::user::choose(page.TbC_L210, 1));
    // The handler is registered before the button is clicked and runs when the copy window is
    // shown modally.
    host.onModal("TF_Copiar_Parametrizacao_L210", [&](ui::Form& form) {
      auto& w = static_cast<TF_Copiar_Parametrizacao&>(form);
      EXPECT_EQ(w.caption(), "Copiar parametrização do L210");
      // The source period is the tab shown, fixed and disabled. The destination list for the same
      // assessment omits that quarter, so item 1 is the third quarter.
      EXPECT_EQ(w.CMB_Periodo.text(), "2o Trimestre");
      EXPECT_FALSE(w.CMB_Periodo.enabled());
      ASSERT_TRUE(ui::user::type(w.EDT_ApuracaoDestino, "2"));
      EXPECT_EQ(w.CMB_PeriodoDestino.items(),
                (std::vector<std::string>{"1o Trimestre", "3o Trimestre", "4o Trimestre"}));
      ASSERT_TRUE(ui::user::choose(w.CMB_PeriodoDestino, 1));
      // The success box is answered in advance, since it appears during the click on B_Copiar.
      host.answer("Cópia efetuada com sucesso!", ui::ModalResult::Ok);
      ASSERT_TRUE(ui::user::click(w.B_Copiar));
      EXPECT_TRUE(ui::user::click(w.B_Sair));
    });
    ASSERT_TRUE(ui::user::click(page.SPB_CopyL210));
    // After the copy window closes, the page keeps the second-quarter tab and relists that period.
    EXPECT_EQ(page.TbC_L210.tabIndex(), 1);
    const db::Dataset& lines = page.Q_Movimentos_L210.dataset;
    EXPECT_EQ(lines.fieldByName("DATA_INICIAL").value(), db::Value(db::Date(2025, 4, 1)));
  });
  EXPECT_EQ(stored("2025-07-01", "2"), "40.40");
  EXPECT_EQ(stored("2025-07-01", "99"), "40.40") << "the destination's computed lines follow";
  EXPECT_EQ(stored("2025-01-01", "2"), "0.00");
  // Every prepared answer and modal handler was used, so the copy window and its success box both
  // appeared.
  EXPECT_TRUE(host.unused().empty());
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DetailL210, InSpanishAndEnglishNoPortugueseIsLeftOnTheTab) {
  // The dispatcher is created under the name the windows use, so setting its language affects the
  // L210 page.
  auto& dispatcher = app.create<i18n::LanguageDispatcher>("siLangDispatcher_Main");
  setForm(2, "T");
  // Words Spanish spells as Portuguese does.
  const std::set<std::string> spanish = {"Copiar", "Código", "Valor", "1º Trimestre", "2º Trimestre", "3º Trimestre",
                                         "4º Trimestre"};
  // Each language is checked on a fresh window. Spanish may keep the listed words that are spelled
  // the same as in Portuguese; English may keep none.
  for (const i18n::Language language : {i18n::Language::Spanish, i18n::Language::English}) {
    dispatcher.setActiveLanguage(language);
    onL210(2, [&](TF_ApuracaoContabilDetalhe& f) {
      L210Page& page = f.l210;
      std::vector<std::string> left;
      for (const ui::Component* c : std::initializer_list<const ui::Component*>{
               &f.TbS_L210, &page.Panel7, &page.SPB_CopyL210, &page.TbC_L210, &page.Grid_L210}) {
        for (std::string& text : i18n::testing::textsLeftInPortuguese(
                 dispatcher, *c, language, language == i18n::Language::Spanish ? spanish : std::set<std::string>{}))
          left.push_back(std::move(text));
      }
      EXPECT_EQ(left, std::vector<std::string>{});
      EXPECT_EQ(page.TbC_L210.tabs().at(1), language == i18n::Language::English ? "2nd Quarter" : "2º Trimestre");
      EXPECT_EQ(page.SPB_CopyL210.hint(), language == i18n::Language::English
                                              ? "Copy the L210 set-up and Child Records"
                                              : "Copiar parametrización del L210 y Registros Hijos");
    });
  }
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DetailL210, AComputedLineRefusedLeavesTheTypedValueUnstoredAndOnScreen) {
  setForm(2, "T");
  onL210(2, [&](TF_ApuracaoContabilDetalhe&) {});
  const std::string line31 =
      db::Query(connection, "SELECT ID_TIPO_LANCAMENTO_L210 FROM TIPO_LANCAMENTO_L210 WHERE CODIGO_LANCAMENTO = '31'")
          .scalar()
          .asText();
  erp::testing::refuseWrite(connection, "APURACAO_L210", "UPDATE", "NEW.ID_TIPO_LANCAMENTO_L210 = " + line31,
                            "linha 31 recusada");
  onL210(2, [&](TF_ApuracaoContabilDetalhe& f) {
    L210Page& page = f.l210;
    db::Dataset& lines = page.Q_Movimentos_L210.dataset;
    ASSERT_TRUE(ui::user::editCell(page.Grid_L210, rowOf(lines, "3"), kValueColumn, "8,88"));
    ui::user::selectRow(page.Grid_L210, rowOf(lines, "4"));
    EXPECT_EQ(failures, std::vector<std::string>{"linha 31 recusada"});
    EXPECT_EQ(lines.state(), db::DatasetState::Edit) << "the user's value stays to be corrected";
    EXPECT_EQ(lines.fieldByName("CODIGO_LANCAMENTO").asString(), "3");
    EXPECT_EQ(lines.fieldByName("VALOR").asDecimal().format(2), "8.88");
    EXPECT_EQ(stored("2025-01-01", "3"), "0.00") << "nothing half written";
    // The edit is cancelled so the window can be left without the refused value pending.
    lines.cancel();
  });
  EXPECT_EQ(stored("2025-01-01", "3"), "0.00");
}

}  // namespace
}  // namespace apuracao::assessment::testing
