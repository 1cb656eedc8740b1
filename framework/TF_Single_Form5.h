// `TF_Single_Form5`: a plain window with a "Sair" button, for dialogs that are
// neither a list nor a detail window (copy and reason windows, the
// inconsistency list). Esc closes it; Enter moves through the fields.
#pragma once

#include <string>

#include "framework/TF_Global_Form5.h"

namespace apuracao::framework {

class TF_Single_Form5 : public TF_Global_Form5 {
 public:
  TF_Single_Form5(ui::Component& owner, std::string name, std::string className = "TF_Single_Form5");

  ui::ToolButton& B_Sair{addToolButton("B_Sair", "&Sair", "Fechar a tela")};
  ui::MainMenu& MainMenu1{create<ui::MainMenu>("MainMenu1")};
  ui::MenuItem& Sair1{addMenuItem(MainMenu1, "Sair1", "&Sair", "Esc")};

  virtual void B_SairClick() { close(); }
  virtual void Sair1Click() { close(); }
  void FormKeyPress(char32_t& key) override;
};

}  // namespace apuracao::framework
