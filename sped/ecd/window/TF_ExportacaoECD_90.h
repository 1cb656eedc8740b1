// `TF_ExportacaoECD_90` ("Escrituração Contábil Digital Versão 9.0 - Nova
// Versão"): the generator window of ECD layout 9.00.
#pragma once

#include "sped/ecd/window/EcdGeneratorWindow.h"

namespace apuracao::sped::ecd {

class TF_ExportacaoECD_90 : public EcdGeneratorWindow {
 public:
  TF_ExportacaoECD_90(ui::Component& owner, std::string name, db::Connection& dataBase,
                      framework::TF_PesquisaGlobal5& search)
      : EcdGeneratorWindow(owner, std::move(name), dataBase, search, ecdLayout("9.00")) {}
};

}  // namespace apuracao::sped::ecd
