/*
 * Tests the click guard of TF_Print_Form5 with a generator window whose Visualiza run lets pending
 * messages through and can be made to throw. The log records each run and the path edit's exit, so
 * its order shows that the focus left the edit before the run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/TF_Print_Form5.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"

namespace ui = apuracao::ui;
using apuracao::framework::TF_Print_Form5;

namespace {

// A generator window whose "Visualiza" run lets pending messages through, as a long generation does.
class TF_GeradorTeste : public TF_Print_Form5 {
 public:
  TF_GeradorTeste(ui::Component& owner, std::string name) : TF_Print_Form5(owner, std::move(name), "TF_GeradorTeste") {
    // The path edit is the active control, so a button click must take the focus from it, running
    // its exit check.
    edtCaminho.setParent(this);
    setActiveControl(&edtCaminho);
  }
  void B_VisualizaClick(ui::Component& sender) override {
    TF_Print_Form5::B_VisualizaClick(sender);
    log.push_back("visualiza " + edtCaminho.text());
    // The host's pending-message script runs here, while the guard is still set.
    application().processMessages();
    // The entry is logged before the throw, so a failed run still adds one.
    if (fail) throw std::runtime_error("Falha na geração");
  }
  void B_ImprimeClick(ui::Component& sender) override {
    TF_Print_Form5::B_ImprimeClick(sender);
    log.push_back("imprime");
  }

  ui::Edit& edtCaminho{create<ui::Edit>("edtCaminho")};
  std::vector<std::string> log;
  bool fail = false;
};

struct PrintForm : ::testing::Test {
  ui::ScriptedHost host;
  ui::Application app{host, "Teste"};
  TF_GeradorTeste& form = app.create<TF_GeradorTeste>("F_Gerador");
};

}  // namespace

TEST_F(PrintForm, ClicksDuringARunAreIgnoredAndTheGuardIsReleasedAlsoAfterAFailure) {
  form.show();
  EXPECT_EQ(form.caption(), "Relatorio");
  EXPECT_FALSE(form.B_Exportar.visible());
  EXPECT_FALSE(form.B_Envia.visible());

  // The typed path is committed before the run (its exit check runs first).
  form.edtCaminho.onExit = [&](ui::Component&) { form.log.push_back("exit"); };
  ASSERT_TRUE(ui::user::typeKeys(form.edtCaminho, "a"));
  // Both clicks arrive during the run and are ignored: the log gets a single visualiza.
  host.duringPendingMessages([&] {
    EXPECT_TRUE(form.BotaoClicado());
    ui::user::click(form.B_Visualiza);
    ui::user::click(form.B_Imprime);
  });
  ASSERT_TRUE(ui::user::click(form.B_Visualiza));
  EXPECT_EQ(form.log, (std::vector<std::string>{"exit", "visualiza a"}));
  EXPECT_FALSE(form.BotaoClicado());

  // A failed run shows its error and releases the guard.
  form.fail = true;
  // The error box of the failed run is answered by its text.
  host.answer("Falha na geração", ui::ModalResult::Ok);
  ASSERT_TRUE(ui::user::click(form.B_Visualiza));
  EXPECT_FALSE(form.BotaoClicado());
  form.fail = false;
  ASSERT_TRUE(ui::user::click(form.B_Imprime));
  ASSERT_TRUE(ui::user::click(form.B_Visualiza));
  // "exit" appears once because after the first run the focus is already out of the edit. The
  // failed run's entry is there too, and both buttons ran afterwards.
  EXPECT_EQ(form.log, (std::vector<std::string>{"exit", "visualiza a", "visualiza a", "imprime", "visualiza a"}));
  EXPECT_TRUE(host.unused().empty());
}
