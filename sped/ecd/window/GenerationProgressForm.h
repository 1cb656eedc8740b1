// The small window a generation shows while it writes, when no detail screen
// lends its own progress window: "Aguarde...", "Gerando arquivo ECD..." and
// the record being written with the lines written so far. Shown modeless;
// it computes nothing and never takes part in the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"

namespace apuracao::sped::ecd {

class GenerationProgressForm : public ui::Form {
 public:
  GenerationProgressForm(ui::Component& owner, std::string name);

  ui::Label& lblAguarde{create<ui::Label>("lblAguarde", "Aguarde...")};
  ui::Label& lblArquivo{create<ui::Label>("lblArquivo", "Gerando arquivo...")};
  ui::Label& lblEtapa{create<ui::Label>("lblEtapa")};

  // Shows the window for a file type ("ECD").
  void start(const std::string& fileType);
  void report(std::string_view recordCode, std::int64_t linesSoFar);
  void finish();
};

}  // namespace apuracao::sped::ecd
