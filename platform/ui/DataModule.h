// Data modules (`TDataModule_Library`): non-visual containers of connections,
// datasets and dispatchers, owned by the application, with a creation and a
// destruction event like forms.
#pragma once

#include <string>

#include "platform/ui/Component.h"
#include "platform/ui/Events.h"

namespace apuracao::ui {

class DataModule : public Component {
 public:
  DataModule(Component& owner, std::string name) : Component(&owner, std::move(name)) {}

  NotifyEvent onCreate;
  NotifyEvent onDestroy;

 protected:
  void created() override {
    if (onCreate) onCreate(*this);
  }
  void beforeDestruction() override {
    if (onDestroy) onDestroy(*this);
  }
};

}  // namespace apuracao::ui
