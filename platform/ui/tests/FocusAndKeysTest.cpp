/*
 * Tests focus movement, clicks, key routing, menu shortcuts, change observation and page controls
 * on EntryForm. In that form, two edits sit inside a group box beside a memo and a push button,
 * and a toolbar holds a tool button. The fixture's record() logs each OnEnter and OnExit by
 * component name, so tests can compare the exact order of events, including those of the
 * containers that hold the focused control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"

namespace ui = apuracao::ui;
using ui::Key;
using ui::letterKey;

namespace {

// A small entry form: two edits in a group box, a memo, a button and a tool button.
struct EntryForm : ui::Form {
  EntryForm(ui::Component& owner, std::string name) : Form(owner, std::move(name), "TF_Entry") {
    group = &create<ui::GroupBox>("grpDados");
    group->setParent(this);
    edtNome = &create<ui::Edit>("edtNome");
    edtNome->setParent(group);
    edtCodigo = &create<ui::Edit>("edtCodigo");
    edtCodigo->setParent(group);
    memo = &create<ui::Memo>("Memo1");
    memo->setParent(this);
    bGrava = &create<ui::Button>("B_Grava", "&Grava");
    bGrava->setParent(this);
    toolbar = &create<ui::ToolBar>("ToolBar1");
    toolbar->setParent(this);
    bNovo = &create<ui::ToolButton>("B_Novo", "&Novo");
    bNovo->setParent(toolbar);
  }
  ui::GroupBox* group;
  ui::Edit* edtNome;
  ui::Edit* edtCodigo;
  ui::Memo* memo;
  ui::Button* bGrava;
  ui::ToolBar* toolbar;
  ui::ToolButton* bNovo;
};

struct FocusAndKeys : ::testing::Test {
  ui::ScriptedHost host;
  ui::Application app{host, "Teste"};
  std::vector<std::string> log;

  // This overwrites any OnEnter and OnExit handlers the control already had.
  void record(ui::Control& c) {
    c.onEnter = [this](ui::Component& s) { log.push_back("enter " + s.name()); };
    c.onExit = [this](ui::Component& s) { log.push_back("exit " + s.name()); };
  }
};

}  // namespace

TEST_F(FocusAndKeys, FocusMovesWithExitBeforeEnterThroughContainers) {
  auto& f = app.create<EntryForm>("F_Entry");
  for (ui::Control* c : {static_cast<ui::Control*>(f.group), static_cast<ui::Control*>(f.edtNome),
                         static_cast<ui::Control*>(f.edtCodigo), static_cast<ui::Control*>(f.memo),
                         static_cast<ui::Control*>(f.bGrava)})
    record(*c);
  f.edtCodigo->onChange = [&](ui::Component&) { log.push_back("change " + f.edtCodigo->text()); };

  f.show();  // the first tab stop takes the focus
  EXPECT_EQ(f.focusedControl(), f.edtNome);
  ASSERT_TRUE(ui::user::type(*f.edtCodigo, "42"));
  ASSERT_TRUE(ui::user::focus(*f.memo));
  // show enters the group before edtNome. Typing into edtCodigo exits edtNome, enters edtCodigo,
  // logs one change, and exits edtCodigo when type leaves. The group's exit comes before the
  // memo's enter.
  EXPECT_EQ(log, (std::vector<std::string>{"enter grpDados", "enter edtNome", "exit edtNome", "enter edtCodigo",
                                           "change 42", "exit edtCodigo", "exit grpDados", "enter Memo1"}));

  // A handler that puts the focus back keeps it there: the change ends where the handler left it.
  log.clear();
  // The memo takes the focus back inside its own OnExit, so the button never logs an enter.
  f.memo->onExit = [&](ui::Component&) {
    log.push_back("exit Memo1");
    f.memo->setFocus();
  };
  EXPECT_FALSE(ui::user::click(*f.bGrava));  // the click is abandoned: the focus never arrived
  EXPECT_EQ(f.focusedControl(), f.memo);
  EXPECT_EQ(log, (std::vector<std::string>{"exit Memo1", "enter Memo1"}));
}

TEST_F(FocusAndKeys, ClicksReachOnlyEnabledVisibleReachableControls) {
  auto& f = app.create<EntryForm>("F_Entry");
  int grava = 0;
  int novo = 0;
  f.bGrava->onClick = [&](ui::Component&) { ++grava; };
  f.bNovo->onClick = [&](ui::Component&) { ++novo; };
  EXPECT_FALSE(ui::user::click(*f.bGrava)) << "the form is hidden";
  f.show();
  f.bGrava->setEnabled(false);
  EXPECT_FALSE(ui::user::click(*f.bGrava));
  f.bGrava->setEnabled(true);
  f.bGrava->setVisible(false);
  EXPECT_FALSE(ui::user::click(*f.bGrava));
  f.bGrava->setVisible(true);
  // The tool button is enabled itself, but it is unreachable while its toolbar is disabled.
  f.toolbar->setEnabled(false);  // a disabled container disables what it holds
  EXPECT_FALSE(ui::user::click(*f.bNovo));
  f.toolbar->setEnabled(true);
  EXPECT_EQ(grava + novo, 0);

  // A tool button leaves the focus in the edit (no OnExit); a push button takes it.
  ASSERT_TRUE(ui::user::focus(*f.edtNome));
  // The tool button is clicked without moving the focus, so edtNome logs no exit; the push button
  // then takes the focus.
  EXPECT_TRUE(ui::user::click(*f.bNovo));
  EXPECT_EQ(f.focusedControl(), f.edtNome);
  EXPECT_TRUE(ui::user::click(*f.bGrava));
  EXPECT_EQ(f.focusedControl(), f.bGrava);
  EXPECT_EQ(grava, 1);
  EXPECT_EQ(novo, 1);
}

TEST_F(FocusAndKeys, KeyPreviewShortcutsAndEnterMovement) {
  auto& f = app.create<EntryForm>("F_Entry");
  auto& menu = f.create<ui::MainMenu>("MainMenu1");
  f.setMenu(&menu);
  int saved = 0;
  auto& grava1 = f.create<ui::MenuItem>("Grava1", menu, "&Grava", "Ctrl+S");
  grava1.onClick = [&](ui::Component&) { ++saved; };
  auto& popup = f.create<ui::PopupMenu>("PopupMenu1");
  int modifica = 0;
  f.create<ui::MenuItem>("Modifica1", popup, "&Modifica", "Enter").onClick = [&](ui::Component&) { ++modifica; };
  f.memo->setPopupMenu(&popup);

  // The base windows' Enter rule: swallow Enter and move on, except in a memo.
  f.setKeyPreview(true);
  std::vector<std::string> order;
  f.onKeyPress = [&](ui::Component&, char32_t& key) {
    order.push_back("form");
    // Setting the key to 0 swallows it. Enter outside the memo moves the focus to the next control
    // instead.
    if (key == U'\r' && f.focusedControl() != f.memo) {
      key = 0;
      f.selectNext(f.focusedControl());
    }
  };
  f.edtNome->onKeyPress = [&](ui::Component&, char32_t&) { order.push_back("edit"); };
  f.show();

  ASSERT_TRUE(ui::user::typeKeys(*f.edtNome, "Ab"));
  EXPECT_EQ(f.edtNome->text(), "Ab");
  EXPECT_EQ(order, (std::vector<std::string>{"form", "edit", "form", "edit"}));
  ui::user::pressKey(f, Key::Enter);
  EXPECT_EQ(f.focusedControl(), f.edtCodigo) << "Enter swallowed by the form and moved on";
  EXPECT_EQ(f.edtNome->text(), "Ab");
  ui::user::pressKey(f, Key::Tab, {.shift = true});
  EXPECT_EQ(f.focusedControl(), f.edtNome);

  // Ctrl+S reaches the form's main menu item, whose shortcut text is "Ctrl+S".
  ui::user::pressKey(f, letterKey('S'), {.ctrl = true});
  EXPECT_EQ(saved, 1);
  grava1.setEnabled(false);
  ui::user::pressKey(f, letterKey('S'), {.ctrl = true});
  EXPECT_EQ(saved, 1) << "a disabled item takes no shortcut";

  // The focused control's pop-up menu sees the key before anything else.
  ui::user::focus(*f.memo);
  // The memo's pop-up item has Enter as its shortcut and takes the key first, so the memo gets no
  // new line.
  ui::user::pressKey(f, Key::Enter);
  EXPECT_EQ(modifica, 1);
  EXPECT_EQ(f.memo->text(), "");

  // Key handlers can filter typing: digits only.
  f.edtCodigo->onKeyPress = [](ui::Component&, char32_t& key) {
    // 8 is Backspace, which passes. Every other non-digit is zeroed, so "1a2-3" keeps "123". The
    // letter arrives as a key stroke and '-' through typeChar, and both reach this handler.
    if (key != 8 && (key < U'0' || key > U'9')) key = 0;
  };
  ui::user::typeKeys(*f.edtCodigo, "1a2-3");
  EXPECT_EQ(f.edtCodigo->text(), "123");
}

TEST(ShortCut, ParsesAndPrintsTheMenusTexts) {
  struct Case {
    const char* text;
    Key key;
    ui::Shift shift;
  };
  for (const Case& c : {Case{"Ctrl+N", letterKey('N'), {.ctrl = true}}, Case{"Alt+F4", Key::F4, {.alt = true}},
                        Case{"Ctrl+Delete", Key::Delete, {.ctrl = true}}, Case{"Insert", Key::Insert, {}},
                        Case{"Alt+Enter", Key::Enter, {.alt = true}}, Case{"Esc", Key::Escape, {}},
                        Case{"F3", Key::F3, {}}}) {
    // Each text must parse and then print back exactly, such as "Esc" for Key::Escape.
    auto parsed = ui::ShortCut::parse(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->key, c.key) << c.text;
    EXPECT_EQ(parsed->shift, c.shift) << c.text;
    EXPECT_EQ(parsed->text(), c.text);
  }
  // An unknown key name or an unknown modifier yields no shortcut.
  EXPECT_FALSE(ui::ShortCut::parse("Ctrl+Banana"));
  EXPECT_FALSE(ui::ShortCut::parse("Hyper+N"));
}

TEST_F(FocusAndKeys, ObserversOfAFormSeeEveryChangeOfWhatItHolds) {
  // What a renderer relies on: one subscription on the form reports every
  // state change of the components it owns, with the component that changed.
  auto& f = app.create<EntryForm>("F_Entry");
  std::vector<std::string> changes;
  // The subscription reports until it is reset, so the caption set after reset() is not seen.
  ui::Subscription mirror = f.observe([&](const ui::ChangeEvent& e) {
    switch (e.what) {
      case ui::Change::Caption: changes.push_back(e.source.name() + " caption"); break;
      case ui::Change::Enabled: changes.push_back(e.source.name() + " enabled"); break;
      case ui::Change::Text: changes.push_back(e.source.name() + " text"); break;
      case ui::Change::Focus: changes.push_back("focus " + (f.focusedControl() ? f.focusedControl()->name() : "")); break;
      case ui::Change::Created: changes.push_back(e.source.name() + " created"); break;
      case ui::Change::Shown: changes.push_back(e.source.name() + (f.visible() ? " shown" : " hidden")); break;
      default: break;
    }
  });
  f.show();
  // Setting an unchanged caption raises no event.
  f.bNovo->setCaption("&Novo");  // unchanged: nothing to tell
  f.bNovo->setCaption("&New");
  f.group->setEnabled(false);
  // add on the group makes the form the owner and the group the parent, and the form's
  // subscription reports its creation.
  auto& extra = f.group->add<ui::Edit>("edtExtra");
  EXPECT_EQ(extra.owner(), &f);
  EXPECT_EQ(extra.parent(), f.group);
  f.group->setEnabled(true);
  ui::user::type(extra, "abc");
  mirror.reset();
  f.bNovo->setCaption("ignored");
  // Both "grpDados enabled" entries come from setEnabled on the group. Typing into edtExtra
  // focuses it, changes its text, and then leaves it, which gives the final "focus " with no
  // focused control.
  EXPECT_EQ(changes, (std::vector<std::string>{"F_Entry shown", "focus edtNome", "B_Novo caption", "grpDados enabled",
                                               "edtExtra created", "grpDados enabled", "focus edtExtra",
                                               "edtExtra text", "focus "}));
}

TEST_F(FocusAndKeys, PagesHideWhatTheyHoldAndMayRefuseAChange) {
  auto& f = app.create<EntryForm>("F_Entry");
  auto& pages = f.add<ui::PageControl>("PageControl2");
  auto& gerais = pages.add<ui::TabSheet>("pgGerais", pages, "Gerais");
  auto& questionario = pages.add<ui::TabSheet>("pgQuestionario", pages, "Questionário");
  auto& edtData = gerais.add<ui::Edit>("edtDataInicial");
  auto& rdg = questionario.add<ui::RadioGroup>("cxDBRadioOptREFIS", "Optante pelo REFIS");
  rdg.setItems({"Sim", "Não"}, {"S", "N"});
  EXPECT_EQ(pages.activePage(), &gerais) << "the first page starts active";
  f.show();

  // The radio group sits on the page that is not active, so it cannot take the focus and choose
  // refuses it.
  EXPECT_FALSE(rdg.canFocus()) << "a control on a page not shown";
  EXPECT_FALSE(ui::user::choose(rdg, 0));
  // The detail window's rule: no start date, no other page.
  int changes = 0;
  // While the start date is empty, this handler sends the user back to the first page and puts the
  // focus in the date edit.
  pages.onChange = [&](ui::Component&) {
    ++changes;
    if (edtData.text().empty()) {
      pages.setActivePage(&gerais);
      edtData.setFocus();
    }
  };
  EXPECT_FALSE(ui::user::focus(rdg));
  // choose answers true because the page change happened, even though OnChange moved it back to
  // the first page.
  EXPECT_TRUE(ui::user::choose(pages, 1));
  EXPECT_EQ(pages.activePage(), &gerais);
  EXPECT_EQ(f.focusedControl(), &edtData);
  ui::user::type(edtData, "01/01/2024");
  // Only the first OnChange has run (changes is 1), so the next change is allowed and brings
  // changes to 2. The change after that is refused.
  pages.onChanging = [&](ui::Component&, bool& allow) { allow = changes < 2; };
  EXPECT_TRUE(ui::user::choose(pages, 1));
  EXPECT_EQ(pages.activePage(), &questionario);
  EXPECT_TRUE(ui::user::choose(rdg, 1));
  EXPECT_EQ(rdg.value(), "N");
  EXPECT_FALSE(ui::user::choose(pages, 0)) << "OnChanging refused";
  // Hiding the tab of the active page leaves it active.
  questionario.setTabVisible(false);
  EXPECT_EQ(pages.activePage(), &questionario) << "hiding a tab does not move the page";
  pages.onChanging = nullptr;
  pages.setActivePage(&gerais);
  // Once the code has moved to the first page, the hidden tab cannot be chosen by the user.
  EXPECT_FALSE(pages.userSelectPage(questionario)) << "a hidden tab cannot be chosen";
}
