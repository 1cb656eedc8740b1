// The session data module as a component of the module's application, so
// that it is created and freed with the other module-wide objects in their
// order. Its creation step (DataModuleCreate) runs when the application
// adopts it.
#pragma once

#include <string>

#include "data/DataModuleLibrary.h"
#include "platform/ui/DataModule.h"

namespace apuracao::module {

class DataModuleComponent : public ui::DataModule {
 public:
  DataModuleComponent(ui::Component& owner, std::string name) : ui::DataModule(owner, std::move(name)) {
    onCreate = [this](ui::Component&) { Library.DataModuleCreate(); };
  }

  data::TDataModule_Library Library;
};

}  // namespace apuracao::module
