/*
 * Loads the module with dlopen and resolves its exports into typed function pointers in the
 * constructor. dbSync then sends a SQLite handle to DBSync and a PostgreSQL handle to
 * DBSyncPostgresql, chosen by the variant's alternative.
 */
#include "host/quilvane-host/ModuleLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <variant>

namespace apuracao::host {

namespace {

template <class F>
F resolve(void* library, const char* name, const std::string& path) {
  void* address = dlsym(library, name);
  if (address == nullptr) throw std::runtime_error("\"" + path + "\" does not export " + name);
  return reinterpret_cast<F>(address);
}

}  // namespace

ModuleLibrary::ModuleLibrary(const std::string& path)
    : library_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)), path_(path) {
  if (library_ == nullptr) {
    const char* reason = dlerror();
    throw std::runtime_error("cannot load the module \"" + path + "\": " + (reason != nullptr ? reason : "unknown"));
  }
  try {
    dbSync_ = resolve<DBSyncFunction>(library_, "DBSync", path);
    // Optional: a module built before PostgreSQL sessions still serves SQLite ones.
    dbSyncPostgresql_ = reinterpret_cast<DBSyncPostgresqlFunction>(dlsym(library_, "DBSyncPostgresql"));
    open_ = resolve<Ex_F_ApuracaoContabilFunction>(library_, "Ex_F_ApuracaoContabil", path);
    libExit_ = resolve<LibExitFunction>(library_, "LibExit", path);
  } catch (...) {
    dlclose(library_);
    throw;
  }
}

ModuleLibrary::~ModuleLibrary() { dlclose(library_); }

void ModuleLibrary::dbSync(db::NativeHandle session) const {
  if (auto* const* sqlite = std::get_if<sqlite3*>(&session)) return dbSync_(0, *sqlite, 0);
  pg_conn* handle = std::get<pg_conn*>(session);
  if (dbSyncPostgresql_ == nullptr)
    throw std::runtime_error("the module \"" + path_ + "\" does not take a PostgreSQL session (no DBSyncPostgresql)");
  dbSyncPostgresql_(0, handle, 0);
}

std::string moduleBesideExecutable() {
  // Reading /proc/self/exe is Linux-specific. For example, /opt/q/bin/quilvane-host gives
  // /opt/q/lib/libapuracao.so.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
  return (executable.parent_path().parent_path() / "lib" / "libapuracao.so").string();
}

}  // namespace apuracao::host
