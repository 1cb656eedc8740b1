// `TDataModule_Library`, the module's session object: the database component
// `Database1` (alias "Data_Base") every query runs on, the translator of the
// window toolkit's texts `cxLocalizer`, and the place where the language
// dispatcher of the user interface plugs in.
//
// Connect-time steps (`Database1AfterConnect`) run only when the module opens
// `Database1` itself with its own parameter list; attaching to the host's
// session (DBSync) relies on the host having done them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/SessionDatabase.h"
#include "data/ToolkitLocalizer.h"

namespace apuracao::data {

class TDataModule_Library {
 public:
  static constexpr const char* kTranslationFile = "traducaodevexpress.ini";

  // Languages of the user interface.
  enum Language : int { Portuguese = 1, Spanish = 2, English = 3 };

  // Parameters used when the module opens Database1 by itself. The database
  // file, user name and password are installation settings, set before opening.
  static std::vector<std::string> shippedParams();

  TDataModule_Library();
  TDataModule_Library(const TDataModule_Library&) = delete;
  TDataModule_Library& operator=(const TDataModule_Library&) = delete;

  // Creation step: loads the toolkit translation file when it exists in the
  // host executable's folder (the running program's folder by default).
  void DataModuleCreate();
  void DataModuleCreate(const std::filesystem::path& hostFolder);

  // Connect-time steps, hooked to Database1 as its afterConnect event.
  void Database1AfterConnect();

  // Makes `company` the session's current company.
  void SetEmpresa(std::int64_t company);

  // Active interface language, 1..3; passed on to the dispatcher when one is plugged in.
  void setLanguage(int language);
  [[nodiscard]] int language() const { return language_; }

  SessionDatabase Database1;
  ToolkitLocalizer cxLocalizer;
  // The language dispatcher of the user interface; it re-translates every
  // registered window when called with the new language.
  std::function<void(int language)> siLangDispatcher_Main;

 private:
  int language_ = Portuguese;
};

}  // namespace apuracao::data
