// One window for every layout: what the layout decides of the window (class,
// caption, what the detail screen hands over) and what a run that could not
// finish its file leaves.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <initializer_list>
#include <string>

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
