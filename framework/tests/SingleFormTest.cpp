/*
 * Checks the keyboard handling of TF_Single_Form5 through a small subclass with a one-line edit
 * and a memo. During showModal the host runs the script: Enter moves the focus from the edit to
 * the memo. Inside the memo, Enter inserts a line break rather than moving on, and Escape closes
 * the form with Cancel. The base's Sair button caption and hint are checked as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/TF_Single_Form5.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"

namespace ui = apuracao::ui;
using apuracao::framework::TF_Single_Form5;

namespace {

// A reason dialog: a code, a memo for the reason, and the base's "Sair".
class TF_MotivoTeste : public TF_Single_Form5 {
 public:
  // The members are created before this body runs, so they can be parented here.
  TF_MotivoTeste(ui::Component& owner, std::string name) : TF_Single_Form5(owner, std::move(name), "TF_MotivoTeste") {
    edtCodigo.setParent(this);
    memMotivo.setParent(this);
  }
  ui::Edit& edtCodigo{create<ui::Edit>("edtCodigo")};
  ui::Memo& memMotivo{create<ui::Memo>("memMotivo")};
};

}  // namespace

TEST(SingleForm, EnterMovesOnButNotOutOfAMemoAndEscCloses) {
  ui::ScriptedHost host;
  ui::Application app{host};
  auto& form = app.create<TF_MotivoTeste>("F_Motivo");
  EXPECT_EQ(form.B_Sair.caption(), "&Sair");
  EXPECT_EQ(form.B_Sair.hint(), "Fechar a tela");
  host.onModal("TF_MotivoTeste", [&](ui::Form&) {
    ASSERT_TRUE(ui::user::focus(form.edtCodigo));
    ASSERT_TRUE(ui::user::pressKey(form, ui::Key::Enter));
    EXPECT_EQ(form.focusedControl(), &form.memMotivo);
    ASSERT_TRUE(ui::user::typeKeys(form.memMotivo, "a"));
    // Inside the memo, Enter types a line break, which is why the text becomes "a\n" and the focus
    // stays.
    ASSERT_TRUE(ui::user::pressKey(form, ui::Key::Enter));
    EXPECT_EQ(form.focusedControl(), &form.memMotivo);
    EXPECT_EQ(form.memMotivo.text(), "a\n");
    ASSERT_TRUE(ui::user::pressKey(form, ui::Key::Escape));
  });
  // Escape ends the modal loop with Cancel and leaves the form hidden.
  EXPECT_EQ(form.showModal(), ui::ModalResult::Cancel);
  EXPECT_FALSE(form.visible());
}
