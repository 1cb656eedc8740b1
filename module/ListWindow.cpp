#include "module/ListWindow.h"

#include "framework/TF_Single_Form5.h"
#include "platform/ui/Application.h"

namespace apuracao::module {
namespace {

// Stands for the assessment list window until it joins the build: same class
// name and caption, a "Sair" button, nothing listed.
class ListWindowPlaceholder : public framework::TF_Single_Form5 {
 public:
  ListWindowPlaceholder(ui::Component& owner, std::string name)
      : framework::TF_Single_Form5(owner, std::move(name), "TF_ApuracaoContabil") {
    setCaption("Apuração Contábil");
  }
};

}  // namespace

ui::Form& createListWindow(const ModuleObjects& objects) {
  // Each call makes a new window: unnamed, so that several may live side by side.
  return objects.application.create<ListWindowPlaceholder>(std::string{});
}

}  // namespace apuracao::module
