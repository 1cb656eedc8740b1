/*
 * Drives a sample partner list and its detail window through a scripted host that plays the user,
 * answers questions by their text and records each message shown. The tests cover how restrictions
 * and the row count enable the list's buttons, and saving, changing and deleting through the
 * detail window with a transaction around each commit. They also cover the question asked on
 * closing after a change and the rollback after a refused save or delete. The remaining tests
 * cover work inside a transaction the caller opened, the read-only opening for a user without
 * update rights, Enter navigation, and translated captions and questions.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "framework/tests/SampleWindows.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/User.h"

namespace ui = apuracao::ui;
namespace db = apuracao::db;
using apuracao::framework::TF_DetailGrid5;
using apuracao::framework::testing::partnersDatabase;
using apuracao::framework::testing::restrictUser;
using apuracao::framework::testing::TF_ParceiroDetalhe;
using apuracao::framework::testing::TF_Parceiros;
using ui::ModalResult;

namespace {

// Each test gets its own partners database, host and application. Questions are scripted with
// host.answer keyed by their text, while the error boxes in these tests are not scripted.
struct ListAndDetail : ::testing::Test {
  db::Connection connection = partnersDatabase();
  ui::ScriptedHost host;
  ui::Application app{host, "Teste"};

  ListAndDetail() { host.answerOkBoxes(true); }

  // Inserts straight into the table, bypassing the windows, to give a test its starting rows.
  void addPartner(int id, const std::string& nome, const std::string& cidade) {
    connection.execute("INSERT INTO PARCEIRO (ID_PARCEIRO, NOME, CIDADE) VALUES (" + std::to_string(id) + ", '" + nome +
                       "', '" + cidade + "')");
  }
  // Stored partners as "id nome cidade", in key order.
  std::vector<std::string> stored() {
    // A null city shows as "-", so a partner saved with only a name reads like "101 Bia -".
    db::Query q(connection, "SELECT ID_PARCEIRO, NOME, COALESCE(CIDADE, '-') CIDADE FROM PARCEIRO ORDER BY 1");
    std::vector<std::string> rows;
    for (q.open(); !q.eof(); q.next())
      rows.push_back(q.field("ID_PARCEIRO").asText() + " " + q.field("NOME").asText() + " " +
                     q.field("CIDADE").asText());
    return rows;
  }
  TF_Parceiros& openList() {
    // Each call creates a new list window; showing it is when the restrictions and rows are read,
    // as the end of the first test checks.
    auto& list = app.create<TF_Parceiros>("F_Parceiros", connection);
    list.show();
    return list;
  }
  // The next modal showing of the detail window runs the script.
  void onDetail(std::function<void(TF_ParceiroDetalhe&)> script) {
    // The script is keyed by the window's class name, which is what makes the cast hold. The host
    // runs it inside the modal showing, before the click that opened the window returns.
    host.onModal("TF_ParceiroDetalhe", [script](ui::Form& f) { script(static_cast<TF_ParceiroDetalhe&>(f)); });
  }
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : host.messages()) texts.push_back(m.text);
    return texts;
  }
};

// Whether the engine's message names the kind of constraint ("CHECK constraint failed",
// "violates check constraint"): each engine words it its own way.
bool namesConstraint(std::string text, const std::string& kind) {
  // Lower-cases byte by byte, so "CHECK constraint failed" and "violates check constraint" both
  // contain "check constraint".
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find(kind) != std::string::npos;
}

}  // namespace

TEST_F(ListAndDetail, ButtonsFollowRestrictionsAndRowsAndAreReadOnEveryShow) {
  struct Case {
    bool noInsert, noDelete;
    int rows;
    bool novo, altera, exclui;
  };
  // A missing insert right disables New, and a missing delete right disables Delete. An empty
  // table disables Change and Delete whatever the rights; for example {true, true, 0} leaves all
  // three off.
  const Case cases[] = {
      {false, false, 1, true, true, true},  {true, false, 1, false, true, true},
      {false, true, 1, true, true, false},  {false, false, 0, true, false, false},
      {true, true, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("noInsert " + std::to_string(c.noInsert) + " noDelete " + std::to_string(c.noDelete) + " rows " +
                 std::to_string(c.rows));
    // Each case starts from an empty table and destroys its list, so no window carries state into
    // the next case.
    connection.execute("DELETE FROM PARCEIRO");
    if (c.rows > 0) addPartner(1, "Ana", "Recife");
    restrictUser(connection, c.noInsert, false, c.noDelete);
    auto& list = openList();
    EXPECT_EQ(list.B_Novo.enabled(), c.novo);
    EXPECT_EQ(list.Novo1.enabled(), c.novo);
    EXPECT_EQ(list.B_Altera.enabled(), c.altera);
    EXPECT_EQ(list.Altera1.enabled(), c.altera);
    EXPECT_EQ(list.B_Exclui.enabled(), c.exclui);
    EXPECT_EQ(list.Exclui1.enabled(), c.exclui);
    app.destroyComponent(list);
  }

  // The restrictions are read again when the window shows again.
  auto& list = openList();
  // The last case left inserting forbidden, so a fresh list starts with New disabled.
  EXPECT_FALSE(list.B_Novo.enabled());
  list.hide();
  restrictUser(connection, false, false, false);
  list.show();
  EXPECT_TRUE(list.B_Novo.enabled());
}

TEST_F(ListAndDetail, SampleListCreatesChangesAndDeletesThroughTheDetailWindow) {
  auto& list = openList();
  std::vector<std::string> commits;
  // OnCommit records whether it ran inside a transaction. All three entries end in "in", and no
  // transaction is open afterwards.
  onDetail([&](TF_ParceiroDetalhe& f) {
    f.OnCommit = [&](bool deleting) {
      commits.push_back(std::string(deleting ? "delete" : "save") + (connection.inTransaction() ? " in" : " out"));
    };
    // The detail window opens with the focus on the name edit.
    EXPECT_EQ(f.focusedControl(), &f.edtNome);
    ASSERT_TRUE(ui::user::type(f.edtNome, "Ana"));
    ASSERT_TRUE(ui::user::type(f.edtCidade, "Recife"));
    ASSERT_TRUE(ui::user::click(f.B_Grava));
  });
  ASSERT_TRUE(ui::user::click(list.B_Novo));
  // The first new key comes out as 101; the list then holds one row and Change is enabled.
  EXPECT_EQ(stored(), std::vector<std::string>{"101 Ana Recife"});
  EXPECT_TRUE(list.B_Altera.enabled());
  EXPECT_EQ(list.cxGridParceiros.rowCount(), 1u);

  onDetail([&](TF_ParceiroDetalhe& f) {
    EXPECT_EQ(f.edtCidade.text(), "Recife");
    ASSERT_TRUE(ui::user::type(f.edtCidade, "Olinda"));
    ASSERT_TRUE(ui::user::click(f.B_Grava));
  });
  ASSERT_TRUE(ui::user::pressKey(list, ui::Key::Enter, {.alt = true}));  // Altera1
  EXPECT_EQ(stored(), std::vector<std::string>{"101 Ana Olinda"});

  // IDS_0 is the delete question ("Do you delete record?" in the language test); Yes lets the
  // deletion go ahead.
  host.answer(TF_DetailGrid5::IDS_0, ModalResult::Yes);
  ASSERT_TRUE(ui::user::click(list.B_Exclui));
  EXPECT_TRUE(stored().empty());
  // With the table empty again, Change and Delete turn off.
  EXPECT_FALSE(list.B_Altera.enabled());
  EXPECT_FALSE(list.B_Exclui.enabled());
  EXPECT_EQ(commits, (std::vector<std::string>{"save in", "save in", "delete in"}));
  EXPECT_FALSE(connection.inTransaction());
  // Every scripted answer was used, so each expected question was asked.
  EXPECT_TRUE(host.unused().empty());
  EXPECT_TRUE(host.messages().size() == 1);  // the confirmation only
}

TEST_F(ListAndDetail, SavingRunsTheFocusedFieldsExitCheckOnceAndNovoGoesOnWithAFreshRow) {
  auto& list = openList();
  int exits = 0;
  onDetail([&](TF_ParceiroDetalhe& f) {
    // Counts the name edit's exit check, which must run once even though the focus never leaves
    // the edit.
    f.edtNome.onExit = [&](ui::Component&) { ++exits; };
    ASSERT_TRUE(ui::user::typeKeys(f.edtNome, "Bia"));  // the focus stays in the edit
    ASSERT_TRUE(ui::user::click(f.B_Novo));             // a tool button: the edit keeps the focus
    EXPECT_EQ(exits, 1);
    // New inside the detail window first saves the typed row, then opens a fresh insert with the
    // next key, 102. The name is empty and the focus is back on the name edit.
    EXPECT_EQ(stored(), std::vector<std::string>{"101 Bia -"});
    ASSERT_NE(f.MainTable, nullptr);
    EXPECT_EQ(f.MainTable->state(), db::DatasetState::Insert);
    EXPECT_EQ(f.MainTable->fieldByName("ID_PARCEIRO").asInteger(), 102);
    EXPECT_EQ(f.focusedControl(), &f.edtNome);
    EXPECT_EQ(f.edtNome.text(), "");
    // The fresh row holds its new key: leaving it asks, and No drops it.
    host.answer(TF_DetailGrid5::IDS_1, ModalResult::No);
    ASSERT_TRUE(ui::user::click(f.B_Sair));
  });
  ASSERT_TRUE(ui::user::click(list.B_Novo));
  // The one message is the save question for the fresh row.
  EXPECT_EQ(host.messages().size(), 1u);
  EXPECT_EQ(stored(), std::vector<std::string>{"101 Bia -"});
  // Dropping the fresh row leaves the list with the saved row only, in Browse state.
  EXPECT_EQ(list.MainTable.recordCount(), 1u);
  EXPECT_EQ(list.MainTable.state(), db::DatasetState::Browse);
}

TEST_F(ListAndDetail, ClosingAsksOnlyAfterAChangeAndHonoursTheAnswer) {
  addPartner(1, "Ana", "Recife");
  auto& list = openList();

  // No change: no question.
  onDetail([](TF_ParceiroDetalhe& f) { ASSERT_TRUE(ui::user::click(f.B_Sair)); });
  ASSERT_TRUE(ui::user::click(list.B_Altera));
  EXPECT_TRUE(host.messages().empty());

  // A change: Cancel keeps the window open, No discards the change.
  onDetail([&](TF_ParceiroDetalhe& f) {
    ASSERT_TRUE(ui::user::type(f.edtCidade, "Natal"));
    host.answer(TF_DetailGrid5::IDS_1, ModalResult::Cancel);
    // Escape asks the save question (IDS_1, with Yes, No and Cancel); Cancel keeps the window open
    // with the typed city.
    ASSERT_TRUE(ui::user::pressKey(f, ui::Key::Escape));
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.edtCidade.text(), "Natal");
    host.answer(TF_DetailGrid5::IDS_1, ModalResult::No);
    ASSERT_TRUE(ui::user::click(f.B_Sair));
  });
  ASSERT_TRUE(ui::user::click(list.B_Altera));
  // Both messages are the save question, answered once Cancel and once No. No leaves the stored
  // row and the list's record unchanged, with nothing pending.
  EXPECT_EQ(host.messages().size(), 2u);
  EXPECT_EQ(host.messages()[0].buttons, ui::MessageButtons::YesNoCancel);
  EXPECT_EQ(stored(), std::vector<std::string>{"1 Ana Recife"});
  EXPECT_EQ(list.MainTable.fieldByName("CIDADE").asString(), "Recife");
  EXPECT_FALSE(list.MainTable.updatesPending());

  // A change typed and still in the focused edit: Yes saves it.
  onDetail([&](TF_ParceiroDetalhe& f) {
    ASSERT_TRUE(ui::user::typeKeys(f.edtNome, "na"));
    host.answer(TF_DetailGrid5::IDS_1, ModalResult::Yes);
    ASSERT_TRUE(ui::user::click(f.B_Sair));
  });
  ASSERT_TRUE(ui::user::click(list.B_Altera));
  // The keys typed after the existing "Ana" give "Anana", saved by Yes although the text never
  // left the edit.
  EXPECT_EQ(stored(), std::vector<std::string>{"1 Anana Recife"});
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(ListAndDetail, FailedSaveRollsBackAndKeepsTheUsersValuesInEditMode) {
  auto& list = openList();
  bool failCommit = false;
  onDetail([&](TF_ParceiroDetalhe& f) {
    // The hook runs at commit and throws only once failCommit is set.
    f.OnCommit = [&](bool) {
      if (failCommit) throw db::DbError("ORA-20001: commit hook refused");
    };
    // A constraint of the table refuses the row.
    ASSERT_TRUE(ui::user::type(f.edtNome, "PROIBIDO"));
    ASSERT_TRUE(ui::user::click(f.B_Grava));
    EXPECT_TRUE(f.visible());
    // The refused insert leaves the record in Edit state with the user's name still in the field
    // and the edit, and no transaction left open.
    EXPECT_EQ(f.MainTable->state(), db::DatasetState::Edit);
    EXPECT_EQ(f.MainTable->fieldByName("NOME").asString(), "PROIBIDO");
    EXPECT_EQ(f.edtNome.text(), "PROIBIDO");
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_TRUE(stored().empty());

    // The changes were sent and the hook failed: the sent row goes too.
    failCommit = true;
    ASSERT_TRUE(ui::user::type(f.edtNome, "Carla"));
    host.answer(TF_DetailGrid5::IDS_1, ModalResult::Yes);
    ASSERT_TRUE(ui::user::click(f.B_Sair));  // Yes fails: the window stays open
    EXPECT_TRUE(f.visible());
    // The hook failed after the row was sent, so the whole save rolled back: nothing is stored,
    // and the typed name is kept.
    EXPECT_EQ(f.MainTable->fieldByName("NOME").asString(), "Carla");
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_TRUE(stored().empty());

    host.answer(TF_DetailGrid5::IDS_1, ModalResult::No);
    ASSERT_TRUE(ui::user::click(f.B_Sair));
  });
  ASSERT_TRUE(ui::user::click(list.B_Novo));
  // Answering No at the end drops the unsaved row; the list is back to zero rows and Change stays
  // disabled.
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(list.MainTable.recordCount(), 0u);
  EXPECT_FALSE(list.MainTable.updatesPending());
  EXPECT_FALSE(list.B_Altera.enabled());
  const auto texts = messageTexts();
  // Four messages in order: the constraint error, the save question answered Yes, the hook's error
  // shown with the error icon, and the save question answered No.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_TRUE(namesConstraint(texts[0], "check constraint")) << texts[0];
  EXPECT_EQ(texts[1], TF_DetailGrid5::IDS_1);
  EXPECT_NE(texts[2].find("commit hook refused"), std::string::npos) << texts[2];
  EXPECT_EQ(host.messages()[2].icon, ui::MessageIcon::Error);
}

TEST_F(ListAndDetail, FailedDeleteRollsBackAndDiscardsTheLocalDeletion) {
  addPartner(1, "Ana", "Recife");
  connection.execute("INSERT INTO CONTRATO (ID_CONTRATO, ID_PARCEIRO) VALUES (7, 1)");
  auto& list = openList();

  host.answer(TF_DetailGrid5::IDS_0, ModalResult::Yes);
  ASSERT_TRUE(ui::user::click(list.B_Exclui));  // the contract keeps the partner
  // These are the confirmation and the foreign-key error. The partner stays both in the table and
  // in the list, with no deletion pending and no transaction left open.
  ASSERT_EQ(host.messages().size(), 2u);
  EXPECT_TRUE(namesConstraint(host.messages()[1].text, "foreign key")) << host.messages()[1].text;
  EXPECT_EQ(stored(), std::vector<std::string>{"1 Ana Recife"});
  EXPECT_EQ(list.MainTable.recordCount(), 1u);
  EXPECT_FALSE(list.MainTable.updatesPending());
  EXPECT_TRUE(list.B_Altera.enabled());
  EXPECT_TRUE(list.B_Exclui.enabled());
  EXPECT_FALSE(connection.inTransaction());

  // "No" and a check that abandons silently leave everything as it was.
  host.answer(TF_DetailGrid5::IDS_0, ModalResult::No);
  ASSERT_TRUE(ui::user::click(list.B_Exclui));
  // Throwing Abort before the delete cancels it without an error box.
  list.MainTable.beforeDelete = [](db::Dataset&) { throw db::Abort(); };
  // With the contract gone, only the Abort can stop this delete.
  connection.execute("DELETE FROM CONTRATO");
  host.answer(TF_DetailGrid5::IDS_0, ModalResult::Yes);
  ASSERT_TRUE(ui::user::click(list.B_Exclui));
  // Four messages: the question and the error from the first delete, then one question each for
  // the No and for the aborted Yes.
  EXPECT_EQ(host.messages().size(), 4u);
  EXPECT_EQ(stored(), std::vector<std::string>{"1 Ana Recife"});
  EXPECT_EQ(list.MainTable.recordCount(), 1u);
  EXPECT_FALSE(connection.inTransaction());
}

TEST_F(ListAndDetail, InsideTheCallersTransactionSavesAndFailuresLeaveItToTheCaller) {
  addPartner(1, "Ana", "Recife");
  connection.execute("INSERT INTO CONTRATO (ID_CONTRATO, ID_PARCEIRO) VALUES (7, 1)");
  auto& list = openList();
  {
    // The caller's transaction ends at the closing brace without a commit.
    db::Transaction callers(connection);
    onDetail([&](TF_ParceiroDetalhe& f) {
      ASSERT_TRUE(ui::user::type(f.edtNome, "Bia"));
      ASSERT_TRUE(ui::user::click(f.B_Grava));
    });
    ASSERT_TRUE(ui::user::click(list.B_Novo));
    // The save left the caller's transaction open instead of committing it.
    EXPECT_TRUE(connection.inTransaction());
    EXPECT_EQ(stored(), (std::vector<std::string>{"1 Ana Recife", "101 Bia -"}));

    // The contract keeps Ana: the failed delete undoes only itself.
    ASSERT_TRUE(list.MainTable.locate("ID_PARCEIRO", 1));
    host.answer(TF_DetailGrid5::IDS_0, ModalResult::Yes);
    ASSERT_TRUE(ui::user::click(list.B_Exclui));
    EXPECT_TRUE(namesConstraint(host.messages().back().text, "foreign key")) << host.messages().back().text;
    // The failed delete did not end the caller's transaction either, and Bia's saved row survives
    // its rollback.
    EXPECT_TRUE(connection.inTransaction());
    EXPECT_EQ(stored(), (std::vector<std::string>{"1 Ana Recife", "101 Bia -"}));
  }  // the caller never commits: the saved row goes with its transaction
  EXPECT_EQ(stored(), std::vector<std::string>{"1 Ana Recife"});
}

TEST_F(ListAndDetail, UpdateRestrictionOpensRowsReadOnlyUntilTheNextNewRow) {
  addPartner(1, "Ana", "Recife");
  // The middle restriction forbids updates only.
  restrictUser(connection, false, true, false);
  auto& list = openList();
  // Read-only turns off every way to add or save, in buttons, menu items and the grid, but never
  // the way out.
  auto expectReadOnly = [](TF_ParceiroDetalhe& f, bool readOnly) {
    for (ui::ToolButton* b : {&f.B_Novo, &f.B_Grava}) EXPECT_EQ(b->enabled(), !readOnly) << b->name();
    for (ui::MenuItem* m : {&f.Novo1, &f.Grava1, &f.Adiciona1, &f.Modifica1, &f.Exclui1})
      EXPECT_EQ(m->enabled(), !readOnly) << m->name();
    EXPECT_TRUE(f.B_Sair.enabled());
    EXPECT_TRUE(f.Sair1.enabled());
    EXPECT_EQ(f.grdParceiros.readOnly(), readOnly);
  };

  // Twice, so that the second opening records the already disabled state too.
  for (int opening = 0; opening < 2; ++opening) {
    onDetail([&](TF_ParceiroDetalhe& f) {
      expectReadOnly(f, true);
      // The read-only opening leaves saved objects behind, counted here; the opening for a new row
      // finds none.
      EXPECT_GT(f.SavedObjectsCount(), 0u);
      ASSERT_TRUE(ui::user::type(f.edtCidade, "Natal"));
      ASSERT_TRUE(ui::user::pressKey(f, ui::Key::Escape));  // no question for a read-only user
    });
    ASSERT_TRUE(ui::user::click(list.B_Altera));
  }
  // No question was ever asked and the typed Natal was dropped: table and list still say Recife,
  // with the list in Browse.
  EXPECT_TRUE(host.messages().empty());
  EXPECT_EQ(stored(), std::vector<std::string>{"1 Ana Recife"});
  EXPECT_EQ(list.MainTable.fieldByName("CIDADE").asString(), "Recife");
  EXPECT_EQ(list.MainTable.state(), db::DatasetState::Browse);

  onDetail([&](TF_ParceiroDetalhe& f) {
    expectReadOnly(f, false);
    EXPECT_EQ(f.SavedObjectsCount(), 0u);
    // A new row that fails to save, then closed: no question, and nothing stays behind.
    ASSERT_TRUE(ui::user::type(f.edtNome, "PROIBIDO"));
    ASSERT_TRUE(ui::user::click(f.B_Grava));
    ASSERT_TRUE(ui::user::click(f.B_Sair));
  });
  ASSERT_TRUE(ui::user::click(list.B_Novo));
  // The constraint error is the only message. Closing after the failed save asked nothing, and the
  // list keeps just Ana.
  ASSERT_EQ(host.messages().size(), 1u);  // the constraint's error
  EXPECT_EQ(list.MainTable.recordCount(), 1u);
  EXPECT_FALSE(list.MainTable.updatesPending());
  EXPECT_EQ(stored(), std::vector<std::string>{"1 Ana Recife"});
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(ListAndDetail, EnterMovesToTheNextFieldAndThroughGridColumnsWrapping) {
  addPartner(1, "Ana", "Recife");
  auto& list = openList();
  onDetail([&](TF_ParceiroDetalhe& f) {
    ASSERT_TRUE(ui::user::focus(f.edtNome));
    // Enter in a plain edit moves the focus to the next field.
    ASSERT_TRUE(ui::user::pressKey(f, ui::Key::Enter));
    EXPECT_EQ(f.focusedControl(), &f.edtCidade);

    ASSERT_TRUE(ui::user::focus(f.memObservacao));  // a memo takes Enter as a line break
    ASSERT_TRUE(ui::user::pressKey(f, ui::Key::Enter));
    EXPECT_EQ(f.focusedControl(), &f.memObservacao);
    // The memo keeps the focus and gets a line break.
    EXPECT_EQ(f.memObservacao.text(), "\n");

    ASSERT_TRUE(ui::user::focus(f.grdParceiros));
    const std::size_t columns = f.grdParceiros.visibleColumns().size();
    ASSERT_EQ(columns, 3u);
    // With three visible columns, Enter moves from column 1 to 2, then wraps to 0 and stays in the
    // grid.
    f.grdParceiros.setFocusedColumn(1);
    ASSERT_TRUE(ui::user::pressKey(f, ui::Key::Enter));
    EXPECT_EQ(f.grdParceiros.focusedColumn(), 2u);
    ASSERT_TRUE(ui::user::pressKey(f, ui::Key::Enter));
    EXPECT_EQ(f.grdParceiros.focusedColumn(), 0u);
    EXPECT_EQ(f.focusedControl(), &f.grdParceiros);
    ASSERT_TRUE(ui::user::click(f.B_Sair));
  });
  ASSERT_TRUE(ui::user::click(list.B_Altera));
  EXPECT_TRUE(host.messages().empty());
}

TEST_F(ListAndDetail, WindowsAndTheirQuestionsFollowTheActiveLanguage) {
  auto& dispatcher = app.create<apuracao::i18n::LanguageDispatcher>("siLangDispatcher_Main");
  // Language 3 gives English captions and questions. The answers below are keyed by the English
  // texts, so unused() being empty shows both questions were asked in English.
  dispatcher.setActiveLanguage(3);
  addPartner(1, "Ana", "Recife");
  auto& list = openList();
  EXPECT_EQ(list.B_Novo.caption(), "&New");
  EXPECT_EQ(list.Exclui1.caption(), "&Delete");
  onDetail([&](TF_ParceiroDetalhe& f) {
    EXPECT_EQ(f.B_Sair.caption(), "E&xit");
    ASSERT_TRUE(ui::user::type(f.edtCidade, "Natal"));
    host.answer("Do you save record?", ModalResult::No);
    ASSERT_TRUE(ui::user::click(f.B_Sair));
  });
  ASSERT_TRUE(ui::user::click(list.B_Altera));
  host.answer("Do you delete record?", ModalResult::No);
  ASSERT_TRUE(ui::user::click(list.B_Exclui));
  EXPECT_TRUE(host.unused().empty());
}
