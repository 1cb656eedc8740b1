// libapuracao.so loaded with dlopen, its C exports resolved by name; unloaded
// (dlclose) when the object goes. The calling order is the caller's: dbSync,
// open any number of times, libExit, then destruction.
#pragma once

#include <string>

#include "module/Exports.h"
#include "platform/db/Connection.h"

namespace apuracao::host {

class ModuleLibrary {
 public:
  // Throws std::runtime_error naming the file and dlerror's reason.
  explicit ModuleLibrary(const std::string& path);
  ~ModuleLibrary();
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;

  // DBSync or DBSyncPostgresql, by the session's engine. Throws std::runtime_error
  // for a PostgreSQL session when the module predates them.
  void dbSync(db::NativeHandle handle) const;
  void open(bool modal) const { open_(0, modal ? 1 : 0); }
  void libExit() const { libExit_(); }

 private:
  void* library_;
  std::string path_;
  DBSyncFunction dbSync_ = nullptr;
  DBSyncPostgresqlFunction dbSyncPostgresql_ = nullptr;
  Ex_F_ApuracaoContabilFunction open_ = nullptr;
  LibExitFunction libExit_ = nullptr;
};

// ../lib/libapuracao.so beside the running executable's folder.
std::string moduleBesideExecutable();

}  // namespace apuracao::host
