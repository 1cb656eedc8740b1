/*
 * Sets up the plain window: the Sair button and the Sair menu item (Esc) both reach the virtual
 * close handlers, and key presses go through moveOnEnter with the memos option on.
 */
#include "framework/TF_Single_Form5.h"

#include "framework/EnterKey.h"

namespace apuracao::framework {

TF_Single_Form5::TF_Single_Form5(ui::Component& owner, std::string name, std::string className)
    : TF_Global_Form5(owner, std::move(name), std::move(className)) {
  setKeyPreview(true);
  setMenu(&MainMenu1);
  B_Sair.onClick = [this](ui::Component&) { B_SairClick(); };
  Sair1.onClick = [this](ui::Component&) { Sair1Click(); };
}

void TF_Single_Form5::FormKeyPress(char32_t& key) {
  moveOnEnter(*this, key, {.memos = true});
}

}  // namespace apuracao::framework
