// One window for every layout: what the layout decides of the window (class,
// caption, what the detail screen hands over) and what a run that could not
// finish its file leaves.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/i18n/LanguageDispatcher.h"
#include "platform/i18n/testing/TextsLeftInPortuguese.h"
#include "sped/OutputFiles.h"
#include "sped/ecd/window/tests/EcdWindowFixture.h"

namespace ui = apuracao::ui;
namespace db = apuracao::db;
using apuracao::sped::ecd::createEcdGeneratorWindow;
using apuracao::sped::ecd::EcdAssessmentData;
using apuracao::sped::ecd::EcdGeneratorWindow;
using apuracao::sped::ecd::EcdHandOver;
using apuracao::sped::ecd::EcdLayout;
using apuracao::sped::ecd::ecdLayout;
using apuracao::sped::ecd::testing::EcdWindowTest;

TEST_F(EcdWindowTest, TheFactoryMakesTheWindowOfTheVersionTheDatabaseNames) {
  EcdGeneratorWindow* w = createEcdGeneratorWindow(app, "9.00", connection, search);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->className(), "TF_ExportacaoECD_90");
  EXPECT_EQ(w->name(), "F_ExportacaoECD_90");
  EXPECT_EQ(w->caption(), "Escrituração Contábil Digital Versão 9.0 - Nova Versão");
  EXPECT_EQ(&w->layout(), &ecdLayout("9.00"));
  app.destroyComponent(*w);
  for (const char* unknown : {"2.00", "", "9.0"}) EXPECT_EQ(createEcdGeneratorWindow(app, unknown, connection, search), nullptr);
}

TEST_F(EcdWindowTest, EachHandOverSetLocksWhatItHandsOver) {
  struct Case {
    EcdHandOver handOver;
    int purposeShown;      // the assessment's purpose is 1 (substitute)
    bool purposeLocked;
    bool scpHandedOver;
  };
  for (const Case& c : {Case{EcdHandOver::Basic, 0, false, false}, Case{EcdHandOver::WithPurpose, 1, false, false},
                        Case{EcdHandOver::Assessment, 1, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.handOver));
    EcdLayout layout = ecdLayout("9.00");
    layout.handOver = c.handOver;
    auto& w = app.create<EcdGeneratorWindow>("F_Layout", connection, search, layout);
    w.fillFromAssessment(EcdAssessmentData{.idApuracaoContabil = 1,
                                           .company = 1,
                                           .initialDate = db::Date(2024, 1, 1),
                                           .finalDate = db::Date(2024, 12, 31),
                                           .targetPath = target().string(),
                                           .purposeIndex = 1,
                                           .scpIndicatorIndex = 2,
                                           .scpCode = "SCP01",
                                           .replacedHash = "ab12"});
    w.show();
    // Every set: company, dates and target, locked.
    EXPECT_EQ(w.chosenCompany(), 1);
    EXPECT_EQ(w.cxDateEdit2.date(), db::Date(2024, 12, 31));
    for (ui::Control* locked :
         std::initializer_list<ui::Control*>{&w.EditCaminho, &w.SpeedButton2, &w.cxDateEdit1, &w.cxDateEdit2})
      EXPECT_FALSE(ui::user::canReach(*locked)) << locked->name();
    EXPECT_EQ(w.rdgFinalidade.itemIndex(), c.purposeShown);
    EXPECT_EQ(ui::user::canReach(w.rdgFinalidade), !c.purposeLocked);
    EXPECT_EQ(w.CB_IndicadorTipoECD.itemIndex(), c.scpHandedOver ? 2 : 0);
    EXPECT_EQ(w.EdCodigoSCP.text(), c.scpHandedOver ? "SCP01" : "");
    EXPECT_EQ(w.edtHash.text(), c.scpHandedOver ? "ab12" : "");
    app.destroyComponent(w);
  }
}

// The line counts could not be put in (the system refused the rename): the
// user gets the numbers and the system's reason, and a file still holding its
// placeholders is not stored in the assessment.
TEST_F(EcdWindowTest, AFileWhoseCountsCouldNotBeFilledInIsNotStored) {
  struct RefusedRename final : apuracao::sped::OutputFiles {
    void replace(const std::filesystem::path&, const std::filesystem::path& to) const override {
      throw std::system_error(EXDEV, std::generic_category(), to.string());
    }
  } refused;
  EcdGeneratorWindow& w = readyWindow();
  w.files = &refused;
  bool stored = false;
  w.callbacks.GravaArquivoECD = [&](const std::filesystem::path&) { stored = true; };
  host.answer(ui::ModalResult::Ok);
  ASSERT_TRUE(ui::user::click(w.B_Visualiza));
  EXPECT_TRUE(failures.empty());
  ASSERT_FALSE(host.messages().empty());
  EXPECT_NE(host.messages().back().text.find("QTD_LIN_I030"), std::string::npos);
  EXPECT_NE(host.messages().back().text.find("ECD.txt"), std::string::npos);
  EXPECT_FALSE(stored);
}

// Every layout's window in Spanish and English: its caption and every other
// text; layout 1.00's own refusal keeps the company between its translated parts.
TEST_F(EcdWindowTest, EveryLayoutsWindowSpeaksTheThreeLanguages) {
  auto& dispatcher = app.create<apuracao::i18n::LanguageDispatcher>("siLangDispatcher_Main");
  for (const EcdLayout* layout : apuracao::sped::ecd::ecdLayouts()) {
    SCOPED_TRACE(std::string(layout->version));
    dispatcher.setActiveLanguage(1);
    EcdGeneratorWindow* w = createEcdGeneratorWindow(app, layout->version, connection, search);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->className(), layout->windowClass);
    EXPECT_EQ(w->caption(), layout->caption);
    // "Versión 3.0" from layout 3.00 on; layout 1.00's caption names no version.
    std::string spanish = "Escrituración Contable Digital";
    std::string english = "Digital Accounting Bookkeeping";
    if (layout->version != "1.00") {
      spanish.append(" Versión ").append(layout->version.substr(0, 3));
      english.append(" Version ").append(layout->version.substr(0, 3));
    }
    dispatcher.setActiveLanguage(2);
    EXPECT_TRUE(w->caption().starts_with(spanish)) << w->caption();
    dispatcher.setActiveLanguage(3);
    EXPECT_TRUE(w->caption().starts_with(english)) << w->caption();
    EXPECT_EQ(apuracao::i18n::testing::textsLeftInPortuguese(dispatcher, *w, apuracao::i18n::Language::English,
                                                             {"0 - Original"}),
              std::vector<std::string>{});
    app.destroyComponent(*w);
  }

  // A summarised book without the fiscal year's accountant, in English.
  setBookType(1, "R");
  connection.execute("UPDATE CONFIGURACAO_EXERCICIO SET CONTADOR_NOME = NULL");
  auto& w = app.create<apuracao::sped::ecd::TF_exportacaoECD>("F_exportacaoECD", connection, search);
  w.listScreenCompany = 1;
  w.show();
  w.cxDateEdit1.setDate(db::Date(2024, 1, 1));
  w.cxDateEdit2.setDate(db::Date(2024, 12, 31));
  w.Edit2.setText("1");
  w.EditCaminho.setText(target().string());
  w.CheckBox1.setChecked(true);
  host.answer("The Accountant's name must be given in the Fiscal Year Configuration register, for Company 1!",
              ui::ModalResult::Ok);
  ASSERT_TRUE(ui::user::click(w.B_Visualiza));
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_TRUE(host.unused().empty());
  EXPECT_FALSE(std::filesystem::exists(target()));
}
