// `TF_Print_Form5`, the base of the generator windows: a tool bar whose
// "Visualiza" and "Imprime" clicks are guarded. A guarded click first takes
// the focus away (the value being typed is written and checked), then runs
// the derived window's handler unless a run of either button is already in
// progress; a long run lets pending window messages through, and a second
// click arriving that way is ignored. The guard is released when the handler
// ends, also when it fails.
//
// Derived windows give their work to `B_VisualizaClick`/`B_ImprimeClick` (or
// set the buttons' onClick before `FormCreate`); `FormCreate` moves whatever
// handler the buttons have into `EventoVisualizaFilho`/`EventoImprimeFilho`
// and puts the guarded handlers in their place.
#pragma once

#include <string>

#include "framework/TF_Global_Form5.h"

namespace apuracao::framework {

class TF_Print_Form5 : public TF_Global_Form5 {
 public:
  TF_Print_Form5(ui::Component& owner, std::string name, std::string className = "TF_Print_Form5");

  ui::ToolButton& B_Visualiza{addToolButton("B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo")};
  ui::ToolButton& B_Imprime{addToolButton("B_Imprime", "&Imprime", "Imprimir o relatório")};
  ui::ToolButton& B_Exportar{addToolButton("B_Exportar", "E&xportar")};
  ui::ToolButton& B_Envia{addToolButton("B_Envia", "&Envia")};
  ui::ToolButton& B_Sair{addToolButton("B_Sair", "&Sair", "Fechar a janela")};

  ui::NotifyEvent EventoVisualizaFilho;
  ui::NotifyEvent EventoImprimeFilho;
  [[nodiscard]] bool BotaoClicado() const { return botaoClicado_; }

  void FormCreate() override;
  void FormKeyPress(char32_t& key) override;
  virtual void B_VisualizaClick(ui::Component& /*sender*/) {}
  virtual void B_ImprimeClick(ui::Component& /*sender*/) {}
  virtual void B_SairClick() { close(); }

 protected:
  [[nodiscard]] std::string translationScope() const override { return "TF_Print_Form5"; }

 private:
  void guardedClick(const ui::NotifyEvent& handler, ui::Component& sender);

  bool botaoClicado_ = false;
};

}  // namespace apuracao::framework
