/*
 * Builds the base of the generator windows and puts a guard around the Visualiza and Imprime
 * buttons. The constructor points both buttons at the virtual handlers. FormCreate later moves
 * whatever onClick the buttons hold into the Evento fields and installs guardedClick in their
 * place, so a derived window must set its own onClick before FormCreate runs.
 */
#include "framework/TF_Print_Form5.h"

#include "framework/EnterKey.h"
#include "platform/ui/Application.h"

namespace apuracao::framework {

TF_Print_Form5::TF_Print_Form5(ui::Component& owner, std::string name, std::string className)
    : TF_Global_Form5(owner, std::move(name), std::move(className)) {
  setCaption("Relatorio");
  setKeyPreview(true);
  B_Exportar.setVisible(false);
  B_Envia.setVisible(false);
  B_Visualiza.onClick = [this](ui::Component& sender) { B_VisualizaClick(sender); };
  B_Imprime.onClick = [this](ui::Component& sender) { B_ImprimeClick(sender); };
  B_Sair.onClick = [this](ui::Component&) { B_SairClick(); };
}

void TF_Print_Form5::FormCreate() {
  application().processMessages();
  EventoVisualizaFilho = std::move(B_Visualiza.onClick);
  EventoImprimeFilho = std::move(B_Imprime.onClick);
  B_Visualiza.onClick = [this](ui::Component& sender) { guardedClick(EventoVisualizaFilho, sender); };
  B_Imprime.onClick = [this](ui::Component& sender) { guardedClick(EventoImprimeFilho, sender); };
  botaoClicado_ = false;
}

void TF_Print_Form5::guardedClick(const ui::NotifyEvent& handler, ui::Component& sender) {
  // The focus leaves the current control even when the click is then ignored.
  defocus();
  if (botaoClicado_) return;
  // Clearing the flag in a destructor releases the guard also when the handler throws.
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  };
  botaoClicado_ = true;
  const Release release{botaoClicado_};
  if (handler) handler(sender);
}

void TF_Print_Form5::FormKeyPress(char32_t& key) { moveOnEnter(*this, key, {.memos = true}); }

}  // namespace apuracao::framework
