/*
 * Exercises the dispatcher with the built-in translations and the `Translations` file format. The
 * dispatcher tests register forms of different class names, switch among the three languages,
 * translate texts written later and drop destroyed forms. The format tests check errors that name
 * the line and a file loaded while running. `ListForm` builds the same Portuguese texts under a
 * class name chosen by each test, so scoped lines can be compared across forms.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ScriptedHost.h"

namespace ui = apuracao::ui;
namespace i18n = apuracao::i18n;

namespace {

struct ListForm : ui::Form {
  // No scope is passed at registration, so `className` becomes each form's translation scope.
  ListForm(ui::Component& owner, std::string name, std::string className) : Form(owner, std::move(name), std::move(className)) {
    setCaption("Relatorio");
    bNovo = &create<ui::ToolButton>("B_Novo", "&Novo");
    bNovo->setParent(this);
    bNovo->setHint("Cria um novo registro");
    bSair = &create<ui::ToolButton>("B_Sair", "&Sair");
    bSair->setParent(this);
    bSair->setHint("Fechar a janela");
    auto& menu = create<ui::MainMenu>("MainMenu1");
    sair1 = &create<ui::MenuItem>("Sair1", menu, "&Sair", "Esc");
    opcoes = &create<ui::RadioGroup>("rdgOpcao", "Opção");
    opcoes->setParent(this);
    // The second list holds the stored values "N" and "O", which are kept apart from the shown
    // items.
    opcoes->setItems({"&Novo", "Outro"}, {"N", "O"});
  }
  ui::ToolButton* bNovo;
  ui::ToolButton* bSair;
  ui::MenuItem* sair1;
  ui::RadioGroup* opcoes;
};

}  // namespace

TEST(LanguageDispatcher, SwitchingRetranslatesEveryRegisteredFormAndBack) {
  ui::ScriptedHost host;
  ui::Application app(host);
  auto& dispatcher = app.create<i18n::LanguageDispatcher>("siLangDispatcher_Main");
  auto& list = app.create<ListForm>("F_Lista", "TF_EntryGrid5");
  auto& print = app.create<ListForm>("F_Relatorio", "TF_Print_Form5");
  dispatcher.registerComponent(list);
  dispatcher.registerComponent(print);

  // 3 selects English through `languageFromNumber`.
  dispatcher.setActiveLanguage(3);
  EXPECT_EQ(list.bNovo->caption(), "&New");
  EXPECT_EQ(list.sair1->caption(), "E&xit");
  EXPECT_EQ(list.opcoes->items(), (std::vector<std::string>{"&New", "Outro"}));
  EXPECT_EQ(list.opcoes->values(), (std::vector<std::string>{"N", "O"})) << "stored values never translate";
  // With a single list, the test expects the item to act as its own stored value, so
  // `translateNow` leaves it in Portuguese.
  list.opcoes->setItems({"&Novo"});  // an item that is its own stored value
  dispatcher.translateNow(list);
  EXPECT_EQ(list.opcoes->items(), std::vector<std::string>{"&Novo"});
  // The built-in table has no line for this hint, so the Portuguese stays.
  EXPECT_EQ(list.bNovo->hint(), "Cria um novo registro") << "a text without a line keeps its text";
  // Lines scoped to the generator base apply there only.
  EXPECT_EQ(list.caption(), "Relatorio");
  EXPECT_EQ(list.bSair->hint(), "Fechar a janela");
  // Only the print form's class, TF_Print_Form5, has scoped lines for this caption and hint. The
  // list form, TF_EntryGrid5, therefore keeps Portuguese for both.
  EXPECT_EQ(print.caption(), "Report");
  EXPECT_EQ(print.bSair->hint(), "Close the window");
  EXPECT_EQ(dispatcher.text("Deseja excluir registro?"), "Do you delete record?");

  dispatcher.setActiveLanguage(2);
  EXPECT_EQ(list.bNovo->caption(), "&Nuevo");
  EXPECT_EQ(print.bSair->hint(), "Cierre la ventana");
  // These expectations depend on the built-in table's exact Spanish texts.
  EXPECT_EQ(dispatcher.text("Dados alterados. Deseja gravar o registro?"), "Desea gravar el registro?");

  // A form registered while Spanish is active shows Spanish at once; code that
  // writes Portuguese later is translated at the next switch.
  auto& late = app.create<ListForm>("F_Outra", "TF_Single_Form5");
  dispatcher.registerComponent(late);
  // Registering while Spanish is active translates from Portuguese straight to Spanish.
  EXPECT_EQ(late.sair1->caption(), "&Salir");
  late.bNovo->setCaption("&Exclui");
  // "&Exclui" is no known Spanish text, so it counts as Portuguese and stays as it is on the
  // switch back.
  dispatcher.setActiveLanguage(1);
  EXPECT_EQ(list.bNovo->caption(), "&Novo");
  EXPECT_EQ(late.bNovo->caption(), "&Exclui");
  EXPECT_EQ(print.caption(), "Relatorio");
  // 7 is out of range and maps to Portuguese, which is already active, so no pass runs.
  dispatcher.setActiveLanguage(7);  // out of range: Portuguese
  EXPECT_EQ(dispatcher.activeLanguage(), i18n::Language::Portuguese);

  // A destroyed form simply drops out.
  app.destroyComponent(late);
  // The switch first drops entries whose Ref became null, so the destroyed form is skipped.
  dispatcher.setActiveLanguage(3);
  EXPECT_EQ(list.bNovo->caption(), "&New");
}

TEST(Translations, FileFormatErrorsNameTheLineAndLoadedFilesWin) {
  i18n::Translations t;
  // Only two cells are given, where four are required.
  EXPECT_THROW(t.parse("*\tSó duas\n", "x.tsv"), std::invalid_argument);
  try {
    // The third line fails with an unknown escape. The message must cite y.tsv:3, and line numbers
    // count the comment line too.
    t.parse("# ok\n*\ta\tb\tc\n*\tbad\\q\t\t\n", "y.tsv");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("y.tsv:3"), std::string::npos) << e.what();
  }
  // `\t` and `\n` are unescaped in the Portuguese key, the trailing CR is stripped, and the empty
  // English cell means no translation.
  t.parse("*\tLinha\\tcom\\ntab\tLínea\t\r\n", "z.tsv");
  EXPECT_EQ(t.translate("Linha\tcom\ntab", i18n::Language::Spanish), "Línea");
  EXPECT_EQ(t.translate("Linha\tcom\ntab", i18n::Language::English), "Linha\tcom\ntab") << "empty cell: no translation";

  std::string path = ::testing::TempDir() + "/traducao.tsv";
  std::ofstream(path) << "*\t&Novo\t&Nuevo\t&Create\n";
  ui::ScriptedHost host;
  ui::Application app(host);
  auto& dispatcher = app.create<i18n::LanguageDispatcher>("siLang");
  auto& form = app.create<ListForm>("F", "TF_EntryGrid5");
  dispatcher.registerComponent(form);
  dispatcher.setActiveLanguage(i18n::Language::English);
  // The file is loaded after English is already shown. "&New" maps back to "&Novo" through the
  // built-in table, then forward to "&Create" from the file.
  dispatcher.loadFile(path);
  EXPECT_EQ(form.bNovo->caption(), "&Create");
  EXPECT_THROW(dispatcher.loadFile(path + ".missing"), std::runtime_error);
  std::remove(path.c_str());
}
