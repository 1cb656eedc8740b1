// TF_Erro as the module's exception handler: what a failure escaping an
// event handler shows, and the technical text it copies.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "module/tests/ModuleFixture.h"
#include "platform/db/DbError.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/User.h"

namespace apuracao::module::testing {
namespace {

// Tests that expect TF_Erro call DBSync first; before it, the toolkit's own message display
// handles failures.
class ErrorDialog : public ModuleFixture {
 protected:
  // A window whose button fails with `failure`, clicked by the user.
  template <class Failure>
  void clickFailing(Failure failure) {
    // The failing window is made once and reused; each call only replaces the button's handler,
    // which throws a copy of the captured failure.
    if (window == nullptr) {
      window = &module.application().create<ui::Form>("F_Teste");
      button = &window->add<ui::Button>("B_Falha", "Falha");
      window->show();
    }
    button->onClick = [failure](ui::Component&) { throw failure; };
    ui::user::click(*button);
  }

  ui::Form* window = nullptr;
  ui::Button* button = nullptr;
};

TEST_F(ErrorDialog, ShowsTheDatabasesTextAndKeepsTheTechnicalOne) {
  module.DBSync(hostSession.handle());
  std::string shown;
  // Enter goes through the memo's popup menu to 'Fechar', which sets the Ok result checked below.
  host.onModal("TF_Erro", [&](ui::Form& form) {
    shown = module.F_Erro()->Memo1.text();
    ui::user::pressKey(form, ui::Key::Enter);  // "Fechar"
  });

  clickFailing(db::DbError("UNIQUE constraint failed: APURACAO_CONTABIL.ID_APURACAO_CONTABIL"));

  // MENSAGEM_ERRO turns SQLite's constraint text into the user's text, while the raw text stays in
  // sMensagemTecnica.
  EXPECT_EQ(shown,
            "Registro já cadastrado: não é permitido gravar dois registros com o mesmo valor em "
            "APURACAO_CONTABIL.ID_APURACAO_CONTABIL.");
  EXPECT_EQ(module.F_Erro()->sMensagemTecnica, "UNIQUE constraint failed: APURACAO_CONTABIL.ID_APURACAO_CONTABIL");
  EXPECT_EQ(module.F_Erro()->modalResult(), ui::ModalResult::Ok);
  EXPECT_FALSE(module.F_Erro()->visible());
  EXPECT_TRUE(host.messages().empty());
}

TEST_F(ErrorDialog, TheMarkerInLowerCaseTakesTheOrdinaryPathAndAbortShowsNothing) {
  module.DBSync(hostSession.handle());
  host.onModal("TF_Erro", [](ui::Form& form) { ui::user::click(*form.find<ui::SpeedButton>("SpeedButton1")); });

  // The marker in lower case misses the case-sensitive search, so the dialog opens, and
  // MENSAGEM_ERRO returns this text unchanged.
  clickFailing(std::runtime_error("ORA-20100: ctb_online: lançamento sem contrapartida"));
  EXPECT_EQ(host.modalForms(), std::vector<std::string>{"TF_Erro"});
  EXPECT_EQ(module.F_Erro()->Memo1.text(), "ORA-20100: ctb_online: lançamento sem contrapartida");

  clickFailing(db::Abort());
  // Still one modal, from the first failure: Abort shows neither the dialog nor a message.
  EXPECT_EQ(host.modalForms().size(), 1u);
  EXPECT_TRUE(host.messages().empty());
}

TEST_F(ErrorDialog, ClipboardHoldsShownAndTechnicalTextsWithAnEmptyLineBetween) {
  module.DBSync(hostSession.handle());
  TF_Erro& dialog = *module.F_Erro();
  // The copy runs while the dialog is modal, after Translate has filled Memo1 and
  // sMensagemTecnica.
  host.onModal("TF_Erro", [&](ui::Form& form) {
    ui::user::click(dialog.Copiarinformaestcnicas1);
    form.setModalResult(ui::ModalResult::Ok);
  }, true);

  clickFailing(std::runtime_error("falha técnica\nlinha 2"));  // no known class: shown as it is
  EXPECT_EQ(host.clipboardText(),
            "****** Mensagem Exibida ******\nfalha técnica\nlinha 2\n\n"
            "****** Mensagem Técnica ******\nfalha técnica\nlinha 2");

  // With a trailing line break, the shown part drops Memo1's final empty line, while the technical
  // part keeps the break.
  clickFailing(std::runtime_error("uma linha\n"));
  EXPECT_EQ(host.clipboardText(),
            "****** Mensagem Exibida ******\numa linha\n\n****** Mensagem Técnica ******\numa linha\n");
}

TEST_F(ErrorDialog, BeforeDBSyncTheToolkitsOwnMessageShows) {
  // Without DBSync no TF_Erro opens; the scripted answer must be used up, which unused() being
  // empty confirms.
  host.answer("falha antes da sessão", ui::ModalResult::Ok);
  clickFailing(std::runtime_error("falha antes da sessão"));
  EXPECT_TRUE(host.modalForms().empty());
  EXPECT_TRUE(host.unused().empty());
}

}  // namespace
}  // namespace apuracao::module::testing
