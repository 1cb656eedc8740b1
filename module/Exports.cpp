// The exported functions of libapuracao.so and the one module-wide holder.
//
// The module is created by this file's static initialiser, that is when the
// host loads the library, before any export is called. The libraries linked
// in keep no namespace-scope objects that need dynamic initialisation, so
// nothing the start-up uses can be constructed after it.
//
// The windows start at the first DBSync or Ex_F_ApuracaoContabil that finds
// somewhere to show them (platform/qt/PluginWindows.h), not at load: a host
// may load the plug-in before it creates its QApplication. They end at LibExit.
#include "module/Exports.h"

#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "module/ApuracaoModule.h"
#include "platform/qt/PluginWindows.h"

#define APURACAO_EXPORT __attribute__((visibility("default")))

namespace {

using apuracao::module::ApuracaoModule;

class LoadedModule {
 public:
  LoadedModule() {
    try {
      module_.emplace();
    } catch (const std::exception& e) {
      std::cerr << "[apuracao] the module could not start: " << e.what() << '\n';
    }
  }
  ~LoadedModule() {
    // The module's remaining forms are destroyed after their windows, with no window host left.
    if (module_) module_->setHost(nullptr);
    windows_.reset();
  }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  // Runs one export. Its failure goes to the user, never to the caller.
  template <class Action>
  void run(const char* name, Action&& action) noexcept {
    try {
      if (!module_) throw std::runtime_error("The module could not start; see the messages written when it was loaded");
      action(*module_);
    } catch (...) {
      report(name, std::current_exception());
    }
  }

  void sync(const char* name, apuracao::db::NativeHandle handle) noexcept {
    run(name, [this, handle](ApuracaoModule& module) {
      useWindows(module);
      module.DBSync(handle);
      followLanguage(module);
    });
  }

  void useWindows(ApuracaoModule& module) {
    if (windows_ || exited_) return;
    windows_ = apuracao::qt::PluginWindows::start();
    if (windows_) module.setHost(&windows_->host());
  }
  // The message boxes speak the session's language.
  void followLanguage(const ApuracaoModule& module) {
    if (windows_ && module.DataModule_Library() != nullptr) windows_->setLanguage(module.DataModule_Library()->language());
  }
  void exit(ApuracaoModule& module) {
    exited_ = true;
    module.LibExit();
    module.setHost(nullptr);
    windows_.reset();
  }

 private:
  void report(const char* name, std::exception_ptr failure) noexcept {
    try {
      if (!module_) std::rethrow_exception(failure);
      module_->application().handleException(failure);
    } catch (const std::exception& e) {
      std::cerr << "[apuracao] " << name << ": " << e.what() << '\n';
    } catch (...) {
      std::cerr << "[apuracao] " << name << ": unknown failure\n";
    }
  }

  std::optional<ApuracaoModule> module_;
  std::unique_ptr<apuracao::qt::PluginWindows> windows_;
  bool exited_ = false;
};

LoadedModule loaded;  // the module-wide objects, from load to unload

}  // namespace

extern "C" {

APURACAO_EXPORT void DBSync(std::int32_t /*ignored1*/, sqlite3* handle, std::int32_t /*ignored3*/) {
  loaded.sync("DBSync", handle);
}

APURACAO_EXPORT void DBSyncPostgresql(std::int32_t /*ignored1*/, pg_conn* handle, std::int32_t /*ignored3*/) {
  loaded.sync("DBSyncPostgresql", handle);
}

APURACAO_EXPORT void Ex_F_ApuracaoContabil(std::int32_t /*ignored*/, std::uint8_t modal) {
  loaded.run("Ex_F_ApuracaoContabil", [modal](ApuracaoModule& module) {
    loaded.useWindows(module);
    loaded.followLanguage(module);
    module.Ex_F_ApuracaoContabil(modal != 0);
  });
}

APURACAO_EXPORT void LibExit() {
  loaded.run("LibExit", [](ApuracaoModule& module) { loaded.exit(module); });
}
}
