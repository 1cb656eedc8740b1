/*
 * Drives the ECD 9.00 window as a user would, through the scripted host and the fixture's tiny
 * company, and checks how its controls react: the book nature boxes against the company's book
 * type, the branch memo and branch search, the SCP code and hash fields, values locked by an
 * assessment, the folder chooser and the three languages. Box states are compared as strings of
 * '1' and '0', box 1 first, so one expectation covers all twelve boxes.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/db/Dataset.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/i18n/testing/TextsLeftInPortuguese.h"
#include "sped/ecd/window/GenerationProgressForm.h"
#include "sped/ecd/window/tests/EcdWindowFixture.h"

namespace ui = apuracao::ui;
namespace db = apuracao::db;
using apuracao::sped::ecd::EcdAssessmentData;
using apuracao::sped::ecd::GenerationProgressForm;
using apuracao::sped::ecd::TF_ExportacaoECD_90;
using apuracao::sped::ecd::testing::EcdWindowTest;

namespace {

// Which boxes are checked and which enabled, box 1 first ("1" / "0").
std::string checkedBoxes(TF_ExportacaoECD_90& w) {
  // Appends one character per box in the order bookNatureBoxes returns them, so the
  // twelve-character strings below line up with boxes 1 to 12.
  std::string s;
  for (ui::CheckBox* box : w.bookNatureBoxes()) s += box->checked() ? '1' : '0';
  return s;
}
// Same encoding as checkedBoxes, read from enabled() instead of checked().
std::string enabledBoxes(TF_ExportacaoECD_90& w) {
  std::string s;
  for (ui::CheckBox* box : w.bookNatureBoxes()) s += box->enabled() ? '1' : '0';
  return s;
}

// Returns the Q_Empresa row whose CODIGO_EMPRESA equals company, which ui::user::choose takes as
// the lookup box's item index; returns -1 when no row has that code.
int itemOfCompany(TF_ExportacaoECD_90& w, std::int64_t company) {
  const db::Field& code = w.Q_Empresa.fieldByName("CODIGO_EMPRESA");
  for (std::size_t row = 0; row < w.Q_Empresa.recordCount(); ++row)
    if (w.Q_Empresa.valueAt(row, code).asInt() == company) return static_cast<int>(row);
  return -1;
}

}  // namespace

TEST_F(EcdWindowTest, BookNatureBoxesFollowTheCompanysBookType) {
  struct Case {
    std::string bookType;
    std::string checked;
    std::string enabled;
  };
  // Before the window shows: every box enabled, all but box 11 checked.
  const std::vector<Case> cases = {
      {"G", "000000000000", "000000000000"},
      {"R", "111111111100", "111111111100"},
      {"B", "111111111100", "111111111100"},
      {"A", "000000000001", "000000000011"},
      {"Z", "000000000001", "000000000011"},
      {"X", "111111111101", "111111111111"},  // an unknown type leaves the boxes alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bookType);
    // The type is written before the window is created, so the window picks it up when it shows.
    setBookType(1, c.bookType);
    TF_ExportacaoECD_90& w = newWindow();
    // Checks every box except box 11, so each expected string shows only what showing the window
    // changed: for "X" the result equals this preset, while for "G" every box ends unchecked and
    // disabled.
    for (ui::CheckBox* box : w.bookNatureBoxes()) box->setChecked(box != &w.CheckBox11);
    w.listScreenCompany = 1;
    w.show();
    EXPECT_EQ(checkedBoxes(w), c.checked);
    EXPECT_EQ(enabledBoxes(w), c.enabled);
    // Each case destroys its window, so the next case starts from a new window that reads the
    // newly written book type.
    app.destroyComponent(w);
  }

  // A key in the company box applies the type again (here after the company's type changed).
  setBookType(1, "G");
  TF_ExportacaoECD_90& w = newWindow();
  w.listScreenCompany = 1;
  w.show();
  ASSERT_EQ(enabledBoxes(w), "000000000000");
  setBookType(1, "A");
  // Re-reads the company list so that the new type "A" is in Q_Empresa before the key press
  // applies it.
  w.Q_Empresa.refresh();
  ASSERT_TRUE(ui::user::focus(w.DBLookupComboBox1));
  // A Down key in the focused company box applies the type again, giving the same enabled boxes 11
  // and 12 as the "A" case above.
  ASSERT_TRUE(ui::user::pressKey(w, ui::Key::Down));
  EXPECT_EQ(enabledBoxes(w), "000000000011");
}

// Boxes 11 and 12 exclude each other: "000000000010" becomes "000000000001" on clicking box 12,
// and unchecking box 11 leaves box 12 unchecked.
TEST_F(EcdWindowTest, CheckingOneOfTheSummarisedBookBoxesClearsTheOther) {
  setBookType(1, "A");
  TF_ExportacaoECD_90& w = readyWindow();
  ASSERT_TRUE(ui::user::click(w.CheckBox11));
  EXPECT_EQ(checkedBoxes(w), "000000000010");
  ASSERT_TRUE(ui::user::click(w.CheckBox12));
  EXPECT_EQ(checkedBoxes(w), "000000000001");
  ASSERT_TRUE(ui::user::click(w.CheckBox11));
  EXPECT_EQ(checkedBoxes(w), "000000000010");
  ASSERT_TRUE(ui::user::click(w.CheckBox11));  // unchecking leaves the other unchecked
  EXPECT_EQ(checkedBoxes(w), "000000000000");
}

TEST_F(EcdWindowTest, BranchMemoHoldsTheCompanysBranchesOrTheAffiliateRegistrationOnly) {
  TF_ExportacaoECD_90& w = newWindow();
  // Nothing is loaded before the window shows; showing it with listScreenCompany 1 loads company
  // 1's branches.
  EXPECT_EQ(w.loadedCompany(), 0);
  w.listScreenCompany = 1;
  w.show();
  // Head office 0 and company 1's branches 1 and 2; the affiliate's code 3 is not in this list.
  EXPECT_EQ(w.MemoFilial.lines(), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_TRUE(w.MemoFilial.enabled());
  EXPECT_TRUE(w.b_filial.enabled());
  EXPECT_EQ(w.loadedCompany(), 1);

  // The affiliate: only its registration under the head company, locked.
  ASSERT_TRUE(ui::user::choose(w.DBLookupComboBox1, itemOfCompany(w, 4)));
  EXPECT_EQ(w.MemoFilial.lines(), (std::vector<std::string>{"3"}));
  EXPECT_FALSE(w.MemoFilial.enabled());
  EXPECT_EQ(w.MemoFilial.color(), ui::Color::buttonFace());
  EXPECT_FALSE(w.b_filial.enabled());

  // A branch company without branches of its own: the head office only.
  ASSERT_TRUE(ui::user::choose(w.DBLookupComboBox1, itemOfCompany(w, 2)));
  EXPECT_EQ(w.MemoFilial.lines(), (std::vector<std::string>{"0"}));
  EXPECT_TRUE(w.MemoFilial.enabled());
  EXPECT_TRUE(w.b_filial.enabled());

  // Choosing the same company again keeps what the user typed.
  ASSERT_TRUE(ui::user::choose(w.DBLookupComboBox1, itemOfCompany(w, 1)));
  ASSERT_TRUE(ui::user::type(w.MemoFilial, "2"));
  ASSERT_TRUE(ui::user::choose(w.DBLookupComboBox1, itemOfCompany(w, 1)));
  ASSERT_TRUE(ui::user::focus(w.Edit2));  // leaving the company box runs the same step
  EXPECT_EQ(w.MemoFilial.lines(), (std::vector<std::string>{"2"}));
}

TEST_F(EcdWindowTest, BranchSearchListsTheActiveBranchesAndTheHeadOfficeAndAddsTheChosenCode) {
  TF_ExportacaoECD_90& w = readyWindow();
  // The memo ends in a line break, so the chosen code goes on a new line after "0".
  ASSERT_TRUE(ui::user::type(w.MemoFilial, "0\n"));
  std::vector<std::string> listed;
  // This handler runs when the search form opens modally: it records every listed row as its code
  // and name, then picks the third row, which has code 2.
  host.onModal("TF_PesquisaGlobal5", [&](ui::Form&) {
    const db::Field& code = search.Query.fieldByName("Código");
    const db::Field& name = search.Query.fieldByName("Razão Social");
    for (std::size_t row = 0; row < search.Query.recordCount(); ++row)
      listed.push_back(search.Query.valueAt(row, code).asText() + " " + search.Query.valueAt(row, name).asText());
    ASSERT_TRUE(ui::user::selectRow(search.DBGrid1, 2));
    ASSERT_TRUE(ui::user::click(search.B_OK));
  });
  ASSERT_TRUE(ui::user::click(w.b_filial));
  // The affiliate's code 3 is missing because the search lists only non-affiliated branches; the
  // head office appears as "0 <Matriz>".
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "0 <Matriz>", "1 Metalúrgica Serra Azul Indústria e Comércio Ltda - Filial Curitiba",
                        "2 Metalúrgica Serra Azul Indústria e Comércio Ltda - Filial Belo Horizonte"}));
  EXPECT_EQ(w.MemoFilial.lines(), (std::vector<std::string>{"0", "2"}));

  // F3 in the memo opens the same search; cancelling adds nothing.
  host.onModal("TF_PesquisaGlobal5", [&](ui::Form&) { ASSERT_TRUE(ui::user::click(search.B_Cancela)); });
  ASSERT_TRUE(ui::user::focus(w.MemoFilial));
  ASSERT_TRUE(ui::user::pressKey(w, ui::Key::F3));
  // Two modal openings: one by the button earlier and this one by F3.
  EXPECT_EQ(host.modalForms().size(), 2U);
  EXPECT_EQ(w.MemoFilial.lines(), (std::vector<std::string>{"0", "2"}));
  // Every scripted handler and answer was consumed.
  EXPECT_TRUE(host.unused().empty());
}

TEST_F(EcdWindowTest, ScpCodeFollowsTheIndicatorAndTheHashFollowsThePurpose) {
  TF_ExportacaoECD_90& w = readyWindow();
  // Defaults: indicator 0 keeps the SCP code disabled, and purpose 0 keeps the hash hidden.
  EXPECT_EQ(w.CB_IndicadorTipoECD.itemIndex(), 0);
  EXPECT_FALSE(w.EdCodigoSCP.enabled());
  EXPECT_EQ(w.rdgFinalidade.itemIndex(), 0);
  EXPECT_FALSE(w.edtHash.visible());

  ASSERT_TRUE(ui::user::choose(w.CB_IndicadorTipoECD, 1));
  EXPECT_TRUE(w.EdCodigoSCP.enabled());
  ASSERT_TRUE(ui::user::type(w.EdCodigoSCP, "SCP01"));
  // Moving between indicators 1 and 2 keeps the typed code; only returning to 0 disables and
  // empties it.
  ASSERT_TRUE(ui::user::choose(w.CB_IndicadorTipoECD, 2));
  EXPECT_TRUE(w.EdCodigoSCP.enabled());
  EXPECT_EQ(w.EdCodigoSCP.text(), "SCP01");
  ASSERT_TRUE(ui::user::choose(w.CB_IndicadorTipoECD, 0));
  EXPECT_FALSE(w.EdCodigoSCP.enabled());
  EXPECT_EQ(w.EdCodigoSCP.text(), "");

  // The hash is cleared on every purpose change, in both directions: it is emptied when moving to
  // 1, which enables it, and again when moving back to 0, which disables it.
  w.edtHash.setText("abc");
  ASSERT_TRUE(ui::user::choose(w.rdgFinalidade, 1));
  EXPECT_TRUE(w.edtHash.enabled());
  EXPECT_EQ(w.edtHash.text(), "");
  w.edtHash.setText("abc");
  ASSERT_TRUE(ui::user::choose(w.rdgFinalidade, 0));
  EXPECT_FALSE(w.edtHash.enabled());
  EXPECT_EQ(w.edtHash.text(), "");
}

TEST_F(EcdWindowTest, TheAssessmentsValuesAreShownLockedAndKeptWhenTheWindowShows) {
  struct Case {
    int scpIndicator;
    std::string scpCode;
  };
  // Indicator 1 with a code, and -1 with none: the -1 case checks that showing the window keeps an
  // unselected indicator instead of resetting it to 0.
  for (const Case& c : {Case{1, "SCP01"}, Case{-1, ""}}) {
    SCOPED_TRACE(c.scpIndicator);
    TF_ExportacaoECD_90& w = newWindow();
    w.fillFromAssessment(EcdAssessmentData{.idApuracaoContabil = 1,
                                           .company = 1,
                                           .initialDate = db::Date(2024, 1, 1),
                                           .finalDate = db::Date(2024, 12, 31),
                                           .targetPath = target().string(),
                                           .purposeIndex = 1,
                                           .scpIndicatorIndex = c.scpIndicator,
                                           .scpCode = c.scpCode,
                                           .replacedHash = "ab12"});
    // show runs after fillFromAssessment, and the expectations below check that it keeps every
    // value the assessment set.
    w.show();
    EXPECT_EQ(w.vIdApuracaoContabil, 1);
    EXPECT_EQ(w.chosenCompany(), 1);
    // The branches come from the assessment's company 1, loaded just as if that company had been
    // chosen in the box.
    EXPECT_EQ(w.MemoFilial.lines(), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(w.cxDateEdit1.date(), db::Date(2024, 1, 1));
    EXPECT_EQ(w.EditCaminho.text(), target().string());
    // canReach must be false for each of these controls; in addition, the SCP code and the hash
    // stay read-only.
    for (ui::Control* locked : std::initializer_list<ui::Control*>{&w.EditCaminho, &w.SpeedButton2, &w.cxDateEdit1,
                                                                    &w.cxDateEdit2, &w.rdgFinalidade,
                                                                    &w.CB_IndicadorTipoECD, &w.EdCodigoSCP})
      EXPECT_FALSE(ui::user::canReach(*locked)) << locked->name();
    EXPECT_EQ(w.rdgFinalidade.itemIndex(), 1);
    EXPECT_EQ(w.CB_IndicadorTipoECD.itemIndex(), c.scpIndicator);
    EXPECT_EQ(w.CB_IndicadorTipoECD.color(), ui::Color::buttonFace());
    EXPECT_EQ(w.EdCodigoSCP.text(), c.scpCode);
    EXPECT_TRUE(w.EdCodigoSCP.readOnly());
    EXPECT_EQ(w.edtHash.text(), "ab12");
    EXPECT_TRUE(w.edtHash.readOnly());
    app.destroyComponent(w);
  }
}

TEST_F(EcdWindowTest, FolderChooserPutsTheChosenFolderBeforeTheFileName) {
  TF_ExportacaoECD_90& w = readyWindow();
  // Scripts the folder dialog's answer before the click that opens it.
  host.chooseFile((folder.path() / "saida").string());
  ASSERT_TRUE(ui::user::click(w.SpeedButton2));
  ASSERT_EQ(host.dialogs().size(), 1U);
  EXPECT_EQ(host.dialogs()[0].kind, ui::DialogKind::Folder);
  // The dialog starts in the folder of the current target, and the new path puts the old file name
  // ECD.txt under the chosen folder.
  EXPECT_EQ(host.dialogs()[0].initialDir, folder.path().string());  // the current target's folder
  EXPECT_EQ(w.EditCaminho.text(), (folder.path() / "saida" / "ECD.txt").string());

  host.chooseFile(std::nullopt);  // cancelled: the path stays
  ASSERT_TRUE(ui::user::click(w.SpeedButton2));
  EXPECT_EQ(w.EditCaminho.text(), (folder.path() / "saida" / "ECD.txt").string());
}

TEST_F(EcdWindowTest, TheWindowAndItsProgressFormFollowTheLanguage) {
  struct Case {
    const char* portuguese;
    std::function<std::string(TF_ExportacaoECD_90&)> shown;
    const char* spanish;
    const char* english;
  };
  const Case cases[] = {
      {"Escrituração Contábil Digital Versão 9.0 - Nova Versão", [](TF_ExportacaoECD_90& w) { return w.caption(); },
       "Escrituración Contable Digital Versión 9.0 - Nueva Versión",
       "Digital Accounting Bookkeeping Version 9.0 - New Version"},
      {"&Sair", [](TF_ExportacaoECD_90& w) { return w.B_Sair.caption(); }, "&Salir", "E&xit"},
      {"Exibir o relatório em vídeo", [](TF_ExportacaoECD_90& w) { return w.B_Visualiza.hint(); },
       "Vea el informe en video", "View the report on video"},
      {"&Gerar Arquivo", [](TF_ExportacaoECD_90& w) { return w.B_Visualiza.caption(); }, "&Generar Archivo",
       "&Generate File"},
      {"Filial", [](TF_ExportacaoECD_90& w) { return w.lblFilial.caption(); }, "Sucursal", "Branch"},
      {"Natureza do Livro", [](TF_ExportacaoECD_90& w) { return w.GroupBox1.caption(); }, "Naturaleza del Libro",
       "Book Nature"},
      {"Razão", [](TF_ExportacaoECD_90& w) { return w.CheckBox2.caption(); }, "Mayor", "General Ledger"},
      {"1 - Substituta", [](TF_ExportacaoECD_90& w) { return w.rdgFinalidade.items().at(1); }, "1 - Sustituta",
       "1 - Replacement"},
      {"2 - ECD da SCP", [](TF_ExportacaoECD_90& w) { return w.CB_IndicadorTipoECD.items().at(2); },
       "2 - ECD de la SCP", "2 - ECD of the SCP"},
      {"Aguarde...",
       [](TF_ExportacaoECD_90& w) { return w.find<GenerationProgressForm>("F_MensagemGeracao")->lblAguarde.caption(); },
       "Espere...", "Please wait..."},
  };
  // Language numbers as used here: 1 Portuguese, 2 Spanish, 3 English.
  auto& dispatcher = app.create<apuracao::i18n::LanguageDispatcher>("siLangDispatcher_Main");
  for (int language : {2, 3}) {
    SCOPED_TRACE(language);
    dispatcher.setActiveLanguage(language);
    // The last case reaches the progress form by its name, F_MensagemGeracao, under the window, so
    // its text must follow the language as well.
    TF_ExportacaoECD_90& w = newWindow();
    for (const Case& c : cases) EXPECT_EQ(c.shown(w), language == 2 ? c.spanish : c.english) << c.portuguese;
  }

  // Nothing of the window is left in Portuguese in English.
  TF_ExportacaoECD_90& w = newWindow();
  // "0 - Original" reads the same in Portuguese and English, so it is exempt from the check for
  // text left in Portuguese.
  const std::set<std::string> shared{"0 - Original"};
  EXPECT_EQ(apuracao::i18n::testing::textsLeftInPortuguese(dispatcher, w, apuracao::i18n::Language::English, shared),
            std::vector<std::string>{});
  // Switching back to 1 retranslates the window that is already open into Portuguese.
  dispatcher.setActiveLanguage(1);
  EXPECT_EQ(w.B_Sair.caption(), "&Sair");
}

TEST_F(EcdWindowTest, ARunsMessagesAndProgressAreInTheActiveLanguage) {
  auto& dispatcher = app.create<apuracao::i18n::LanguageDispatcher>("siLangDispatcher_Main");
  dispatcher.setActiveLanguage(3);
  TF_ExportacaoECD_90& w = readyWindow();
  // An empty order stops the run with the English message and puts the focus on Edit2.
  w.Edit2.setText({});
  host.answer("The Order field must be filled in!", ui::ModalResult::Ok);
  ASSERT_TRUE(ui::user::click(w.B_Visualiza));
  EXPECT_EQ(w.focusedControl(), &w.Edit2);

  w.Edit2.setText("1");
  host.answer("Processing Completed!", ui::ModalResult::Ok);
  ASSERT_TRUE(ui::user::click(w.B_Visualiza));
  // start builds "Gerando arquivo ECD..." and translates it as a whole, which gives "Generating
  // ECD file...".
  EXPECT_EQ(w.find<GenerationProgressForm>("F_MensagemGeracao")->lblArquivo.caption(), "Generating ECD file...");
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(host.unused().empty());
}
