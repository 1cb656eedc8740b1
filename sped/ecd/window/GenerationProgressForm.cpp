/*
 * Fills the progress window's three labels: start translates the file line, clears the step line
 * and shows the window, report rewrites the step line for each record, and finish hides the
 * window.
 */
#include "sped/ecd/window/GenerationProgressForm.h"

#include "platform/i18n/Translation.h"

namespace apuracao::sped::ecd {

GenerationProgressForm::GenerationProgressForm(ui::Component& owner, std::string name)
    : ui::Form(owner, std::move(name), "TF_MensagemGeracao") {
  setCaption("Apuração Contábil");
  for (ui::Label* label : {&lblAguarde, &lblArquivo, &lblEtapa}) label->setParent(this);
}

void GenerationProgressForm::start(const std::string& fileType) {
  lblArquivo.setCaption(i18n::translatedText(*this, "Gerando arquivo " + fileType + "..."));
  lblEtapa.setCaption({});
  // Showing only when hidden lets start be called again while the window is already open.
  if (!visible()) show();
}

void GenerationProgressForm::report(std::string_view recordCode, std::int64_t linesSoFar) {
  lblEtapa.setCaption(std::string(recordCode) + ": " + std::to_string(linesSoFar));
}

void GenerationProgressForm::finish() {
  if (visible()) hide();
}

}  // namespace apuracao::sped::ecd
