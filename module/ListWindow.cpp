#include "module/ListWindow.h"

#include "assessment/TF_ApuracaoContabil.h"
#include "data/DataModuleLibrary.h"
#include "platform/ui/Application.h"

namespace apuracao::module {

ui::Form& createListWindow(const ModuleObjects& objects) {
  // Each call makes a new window: unnamed, so that several may live side by side.
  return objects.application.create<assessment::TF_ApuracaoContabil>(std::string{},
                                                                     objects.dataModule.Database1.connection());
}

}  // namespace apuracao::module
