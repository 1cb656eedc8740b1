// Where Ex_F_ApuracaoContabil gets its list window `TF_ApuracaoContabil`.
//
// The module asks a factory for a new window owned by the application; the
// factory receives the module-wide objects a list window works with. Tests
// give the module a factory of their own.
#pragma once

#include <functional>

namespace apuracao::data {
class TDataModule_Library;
}
namespace apuracao::framework {
class TF_PesquisaGlobal5;
}
namespace apuracao::ui {
class Application;
class Form;
}  // namespace apuracao::ui

namespace apuracao::module {

struct ModuleObjects {
  ui::Application& application;
  framework::TF_PesquisaGlobal5& searchDialog;
  data::TDataModule_Library& dataModule;
};

using ListWindowFactory = std::function<ui::Form&(const ModuleObjects& objects)>;

// The module's list window, created and owned by the application.
ui::Form& createListWindow(const ModuleObjects& objects);

}  // namespace apuracao::module
