/*
 * Drives the search dialog TF_PesquisaGlobal5 as a user would, through a ScriptedHost. Each test
 * registers a script with onDialog and then calls Open. Open shows the dialog modally, the host
 * runs the script against it, and Open returns what the script's clicks chose. The fixture seeds
 * five partners over the sample partners database. listed reads the keys the dialog's Query
 * currently holds, and search fills in the text, column, letter case and comparison before
 * clicking Localiza.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/SearchStatement.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/tests/SampleWindows.h"
#include "platform/ui/User.h"

namespace ui = apuracao::ui;
namespace db = apuracao::db;
using apuracao::framework::pgSingle;
using apuracao::framework::pgWordSearch;
using apuracao::framework::TF_PesquisaGlobal5;
using apuracao::framework::testing::partnersDatabase;

namespace {

// DATA_CADASTRO is selected so that dates can be compared and so that sorting meets a column where
// rows 4 and 10 hold NULL.
constexpr const char* kPartners = "SELECT ID_PARCEIRO, NOME, CIDADE, DATA_CADASTRO FROM PARCEIRO";

struct SearchDialog : ::testing::Test {
  db::Connection connection = partnersDatabase();
  ui::ScriptedHost host;
  ui::Application app{host, "Teste"};
  // Members initialize in declaration order, so the connection and the application exist before
  // the dialog is created from them.
  TF_PesquisaGlobal5& dialog = app.create<TF_PesquisaGlobal5>("F_PesquisaGlobal", connection);

  SearchDialog() {
    // Each row serves a case. Rows 1 and 2 differ in letter case, and 4 holds a quote. 10 holds an
    // underscore and is the only key with a '0'. Rows 4 and 10 have no date.
    connection.execute(R"sql(
      INSERT INTO PARCEIRO (ID_PARCEIRO, NOME, CIDADE, DATA_CADASTRO) VALUES
        (1, 'Ana Souza', 'Recife', '2024-01-10'), (2, 'ana maria', 'Natal', '2024-03-15'),
        (3, 'Bruno', 'Recife', '2023-12-01'), (4, 'D''Ávila', 'Olinda', NULL), (10, 'Carla_X', 'Natal', NULL);
    )sql");
  }

  // The next showing of the dialog runs the script.
  void onDialog(std::function<void(TF_PesquisaGlobal5&)> script) {
    // The script is captured by value because the std::function argument is gone by the time the
    // dialog is shown.
    host.onModal("TF_PesquisaGlobal5", [script](ui::Form& f) { script(static_cast<TF_PesquisaGlobal5&>(f)); });
  }
  // Keys of the rows the dialog lists, in order.
  std::vector<int> listed() const {
    std::vector<int> ids;
    // Once the dialog has closed with a choice its Query is inactive, and then this returns an
    // empty list.
    if (!dialog.Query.isActive()) return ids;
    for (std::size_t row = 0; row < dialog.Query.recordCount(); ++row)
      ids.push_back(static_cast<int>(dialog.Query.valueAt(row, dialog.Query.fieldByName("ID_PARCEIRO")).asInt()));
    return ids;
  }
  // Types the text, picks the column, case and comparison, and searches.
  void search(const std::string& text, const std::string& column, ui::RadioButton& textCase, int comparison) {
    ASSERT_TRUE(ui::user::type(dialog.Word_Search, text));
    const auto& items = dialog.ComboBox1.items();
    // The column is looked up by name, so the cases do not depend on the order of ComboBox1's
    // items.
    const auto it = std::find(items.begin(), items.end(), column);
    ASSERT_NE(it, items.end()) << column;
    ASSERT_TRUE(ui::user::choose(dialog.ComboBox1, static_cast<int>(it - items.begin())));
    ASSERT_TRUE(ui::user::click(textCase));
    // comparison is an index into ComboBox2, given in the order of the Op enum.
    ASSERT_TRUE(ui::user::choose(dialog.ComboBox2, comparison));
    ASSERT_TRUE(ui::user::click(dialog.B_Localiza));
  }
};

// Op follows the order of ComboBox2's items, and Caso follows the order of the radios array built
// in the first test.
enum Op { Iniciado, Finalizado, Contendo, Igual, Menor, MenorIgual, Maior, MaiorIgual, Diferente };
enum Caso { Maiusculas, Minusculas, Identico };

}  // namespace

TEST_F(SearchDialog, ConditionsCompareTheChosenColumnWithTheTypedTextAsAValue) {
  struct Case {
    std::string text;
    std::string column;
    Caso textCase;
    Op comparison;
    std::vector<int> expected;
  };
  // Each case is traced against the seeded rows. For "01/01/2024" with Maior, rows 1 (2024-01-10)
  // and 2 (2024-03-15) pass, row 3 (2023-12-01) is earlier, and the NULL dates never compare.
  const std::vector<Case> cases = {
      {"ana", "NOME", Maiusculas, Iniciado, {1, 2}},
      {"ANA", "NOME", Minusculas, Iniciado, {1, 2}},
      {"ana", "NOME", Identico, Iniciado, {2}},
      {"SOUZA", "NOME", Maiusculas, Finalizado, {1}},
      {"a m", "NOME", Maiusculas, Contendo, {2}},
      {"Natal", "CIDADE", Identico, Igual, {2, 10}},
      {"recife", "CIDADE", Maiusculas, Diferente, {2, 4, 10}},
      {"3", "ID_PARCEIRO", Identico, Menor, {1, 2}},  // compared as numbers: 10 is not below 3
      {"3", "ID_PARCEIRO", Identico, MaiorIgual, {3, 4, 10}},
      {"_", "NOME", Maiusculas, Contendo, {10}},  // no wildcard: looked for as typed
      {"%", "NOME", Maiusculas, Contendo, {}},
      {"D'Á", "NOME", Identico, Iniciado, {4}},  // a quote is searched for literally
      {"x' OR '1'='1", "NOME", Maiusculas, Contendo, {}},
      {"  ana  ", "NOME", Maiusculas, Iniciado, {1, 2}},  // blanks around the text are trimmed
      {"15/03/2024", "DATA_CADASTRO", Identico, Igual, {2}},  // a date as typed
      {"01/01/2024", "DATA_CADASTRO", Identico, Maior, {1, 2}},
      {"0", "ID_PARCEIRO", Maiusculas, Contendo, {10}},  // numbers and dates by their text
      {"2024-0", "DATA_CADASTRO", Identico, Iniciado, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " in " + c.column);
    std::vector<int> found;
    // A single hit closes the dialog on its own, so Cancela is clicked only while it is still
    // visible. found is filled before either way out.
    onDialog([&](TF_PesquisaGlobal5& f) {
      ui::RadioButton* radios[] = {&f.RadioMaiuscula, &f.RadioMinuscula, &f.RadioIdentico};
      search(c.text, c.column, *radios[c.textCase], c.comparison);
      found = listed();
      if (f.visible()) {
        ASSERT_TRUE(ui::user::click(f.B_Cancela));
      }
    });
    dialog.Open(kPartners, 1, 2, 1, pgWordSearch);
    EXPECT_EQ(found, c.expected);
  }
  // None of the cases, including the quote and the injection-like text, may raise a message box.
  EXPECT_TRUE(host.messages().empty());
}

TEST_F(SearchDialog, SortingListsTheRowsWithoutAValueFirst) {
  onDialog([&](TF_PesquisaGlobal5& f) {
    const auto column = f.DBGrid1.findColumn("DATA_CADASTRO");
    ASSERT_TRUE(column);
    ASSERT_TRUE(f.DBGrid1.userClickTitle(*column));
    std::vector<int> ids = listed();
    ASSERT_EQ(ids.size(), 5u);
    // The order between the two NULL dates is not fixed, so only those first two are sorted. After
    // them come 3 (2023), 1 and 2.
    std::sort(ids.begin(), ids.begin() + 2);  // the two without a date, in either order
    EXPECT_EQ(ids, (std::vector<int>{4, 10, 3, 1, 2}));
    ASSERT_TRUE(ui::user::click(f.B_Cancela));
  });
  dialog.Open(kPartners, 1, 2, 1, pgWordSearch);
}

TEST_F(SearchDialog, ASingleHitIsChosenAtOnceAndCancelReturnsNull) {
  onDialog([&](TF_PesquisaGlobal5& f) { search("bruno", "NOME", f.RadioMaiuscula, Igual); });
  // With 2 as the first number, Open returns the chosen row's NOME. The dialog's Query is closed
  // once Open returns.
  EXPECT_EQ(dialog.Open(kPartners, 2, 2, 1, pgWordSearch).asText(), "Bruno");
  EXPECT_FALSE(dialog.Query.isActive());

  onDialog([&](TF_PesquisaGlobal5& f) {
    // Cancel yields a null value even when a row is selected.
    ASSERT_TRUE(f.DBGrid1.userSelectRow(2));
    ASSERT_TRUE(ui::user::click(f.B_Cancela));
  });
  EXPECT_TRUE(dialog.Open(kPartners, 2, 2, 1, pgWordSearch).isNull());

  onDialog([&](TF_PesquisaGlobal5& f) {
    ASSERT_TRUE(f.DBGrid1.userSelectRow(2));
    // Rows are listed by key, so index 2 is key 3, Bruno, and the double-click accepts it.
    ASSERT_TRUE(ui::user::doubleClick(f.DBGrid1));
  });
  EXPECT_EQ(dialog.Open(kPartners, 2, 2, 1, pgWordSearch).asText(), "Bruno");
}

TEST_F(SearchDialog, SearchingAgainReplacesTheConditionAndSortingKeepsIt) {
  onDialog([&](TF_PesquisaGlobal5& f) {
    search("recife", "CIDADE", f.RadioMaiuscula, Igual);
    EXPECT_EQ(listed(), (std::vector<int>{1, 3}));
    search("natal", "CIDADE", f.RadioMaiuscula, Igual);
    EXPECT_EQ(listed(), (std::vector<int>{2, 10}));
    const auto nome = f.DBGrid1.findColumn("NOME");
    ASSERT_TRUE(nome);
    ASSERT_TRUE(f.DBGrid1.userClickTitle(*nome));
    // "Carla_X" sorts before "ana maria" because the upper-case C comes before the lower-case a.
    EXPECT_EQ(listed(), (std::vector<int>{10, 2}));  // "Carla_X" sorts before "ana maria"
    const auto& lines = f.Query.sql.lines();
    // The second search replaced the condition, so there is still exactly one WHERE line. Sorting
    // replaced only the ORDER BY line.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("WHERE"); }),
              1);
    EXPECT_EQ(lines.back(), "ORDER BY \"nome\" NULLS FIRST");
    ASSERT_TRUE(ui::user::click(f.B_Cancela));
  });
  dialog.Open(kPartners, 1, 2, 1, pgWordSearch, "CIDADE");
}

TEST_F(SearchDialog, OpensWithTheCallersOrderAndHidesRowId) {
  onDialog([&](TF_PesquisaGlobal5& f) {
    // The ROWID column is neither offered for searching nor shown in the grid, which leaves only
    // NOME.
    EXPECT_EQ(f.ComboBox1.items(), std::vector<std::string>{"NOME"});
    EXPECT_EQ(f.ComboBox1.text(), "NOME");
    EXPECT_EQ(f.ComboBox2.text(), "Contendo");
    ASSERT_EQ(f.DBGrid1.visibleColumns().size(), 1u);
    EXPECT_EQ(f.DBGrid1.column(f.DBGrid1.visibleColumns()[0]).fieldName, "NOME");
    EXPECT_EQ(f.DBGrid1.cellText(0, f.DBGrid1.visibleColumns()[0]), "Ana Souza");
    EXPECT_EQ(f.focusedControl(), &f.Word_Search);
    ASSERT_TRUE(ui::user::click(f.B_OK));
  });
  const db::Value chosen = dialog.Open("SELECT ID_PARCEIRO ROWID, NOME FROM PARCEIRO", 2, 1, 3, pgWordSearch, "NOME");
  EXPECT_EQ(chosen.asText(), "Ana Souza");
  const std::vector<std::string> expectedLayout = {
      "SELECT * FROM (", "SELECT ID_PARCEIRO ROWID, NOME FROM PARCEIRO", ") PESQUISA", "/* Clausula WHERE */",
      "/* Clausula ORDER BY */", "ORDER BY \"nome\" NULLS FIRST"};
  EXPECT_EQ(dialog.Query.sql.lines(), expectedLayout);
}

TEST_F(SearchDialog, AnEmptyTextCannotSearchAndTheSingleStyleShowsTheListOnly) {
  onDialog([&](TF_PesquisaGlobal5& f) {
    // With no text, Localiza is disabled and Enter leaves the dialog open with all five rows.
    ASSERT_TRUE(ui::user::type(f.Word_Search, ""));
    EXPECT_FALSE(f.B_Localiza.enabled());
    ASSERT_TRUE(ui::user::focus(f.Word_Search));
    ASSERT_TRUE(ui::user::pressKey(f, ui::Key::Enter));  // nothing happens
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(listed().size(), 5u);
    ASSERT_TRUE(ui::user::typeKeys(f.Word_Search, "Bruno"));
    EXPECT_TRUE(f.B_Localiza.enabled());
    ASSERT_TRUE(ui::user::choose(f.ComboBox2, Igual));
    ASSERT_TRUE(ui::user::focus(f.Word_Search));
    // Enter in Word_Search runs the search. Igual "Bruno" has one hit, so the dialog closes and
    // Open returns key 3.
    ASSERT_TRUE(ui::user::pressKey(f, ui::Key::Enter));  // searches: one hit closes with it
  });
  EXPECT_EQ(dialog.Open(kPartners, 1, 2, 1, pgWordSearch).asInt(), 3);

  onDialog([&](TF_PesquisaGlobal5& f) {
    // In the pgSingle style the search panel is hidden and the grid takes the focus. Row 1 is key
    // 2.
    EXPECT_FALSE(f.Panel1.visible());
    EXPECT_FALSE(f.B_Localiza.visible());
    EXPECT_FALSE(f.Pesquisar1.enabled());
    EXPECT_EQ(f.tag(), 0);
    EXPECT_EQ(f.focusedControl(), &f.DBGrid1);
    ASSERT_TRUE(f.DBGrid1.userSelectRow(1));
    ASSERT_TRUE(ui::user::pressKey(f, ui::Key::Enter));  // OK
  });
  EXPECT_EQ(dialog.Open(kPartners, 1, 1, 1, pgSingle).asInt(), 2);
  // Every script registered with onDialog was consumed by a showing.
  EXPECT_TRUE(host.unused().empty());
}
