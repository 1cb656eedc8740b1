// The exported functions of libapuracao.so and the one module-wide holder.
//
// The module is created by this file's static initialiser, that is when the
// host loads the library, before any export is called. The libraries linked
// in keep no namespace-scope objects that need dynamic initialisation, so
// nothing the start-up uses can be constructed after it.
#include "module/Exports.h"

#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "module/ApuracaoModule.h"

#define APURACAO_EXPORT __attribute__((visibility("default")))

namespace {

class LoadedModule {
 public:
  LoadedModule() {
    try {
      module_.emplace();
    } catch (const std::exception& e) {
      std::cerr << "[apuracao] the module could not start: " << e.what() << '\n';
    }
  }
  apuracao::module::ApuracaoModule& get() {
    if (!module_) throw std::runtime_error("The module could not start; see the messages written when it was loaded");
    return *module_;
  }

 private:
  std::optional<apuracao::module::ApuracaoModule> module_;
};

LoadedModule loaded;  // the module-wide objects, from load to unload

}  // namespace

extern "C" {

APURACAO_EXPORT void DBSync(std::int32_t /*ignored1*/, sqlite3* handle, std::int32_t /*ignored3*/) {
  loaded.get().DBSync(handle);
}

APURACAO_EXPORT void Ex_F_ApuracaoContabil(std::int32_t /*ignored*/, std::uint8_t modal) {
  loaded.get().Ex_F_ApuracaoContabil(modal != 0);
}

APURACAO_EXPORT void LibExit() {
  try {
    loaded.get().LibExit();
  } catch (const std::exception& e) {
    std::cerr << "[apuracao] LibExit: " << e.what() << '\n';
  }
}

APURACAO_EXPORT void apuracao_set_ui_host(apuracao::ui::UiHost* host) { loaded.get().setHost(host); }
}
