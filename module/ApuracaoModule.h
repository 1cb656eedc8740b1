// The module-wide objects and the module's life behind the three exported
// functions. One instance lives in the shared library; tests make their own.
//
//   state          call                       what happens                                   next
//   (none)         constructor (library load)  language dispatcher, then search dialog,       loaded
//                                              TF_Erro, data module, owned by the application;
//                                              nothing connected, the toolkit's own error box
//   loaded/synced  DBSync(handle)              TF_Erro becomes the exception handler; datasets synchronised
//                                              and Database1 let go of the earlier handle;
//                                              session rows read and deleted; parameters
//                                              replaced while detached; language set
//   synchronised   Ex_F_ApuracaoContabil       new list window: modal after the clock check   synchronised
//                                              (then freed), or modeless (kept until unload)
//   any            LibExit                     search dialog, TF_Erro, data module (closing   torn down
//                                              Database1), dispatcher freed in that order
//   any            destructor (unload)         whatever is left (modeless windows) destroyed
//
// The short date format of the module is "dd/mm/yyyy" everywhere (db::Date::br):
// there is no setting to change. The window toolkit has no unit loader to
// start or finish. The module never owns the host's handle.
#pragma once

#include <functional>

#include "module/ConsoleHost.h"
#include "module/DataModuleComponent.h"
#include "module/ListWindow.h"
#include "module/TF_Erro.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/Connection.h"
#include "platform/db/Date.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/Application.h"


namespace apuracao::module {

class ApuracaoModule {
 public:
  // host: where windows and messages go; nullptr: the console fallback.
  explicit ApuracaoModule(ui::UiHost* host = nullptr);
  ~ApuracaoModule();
  ApuracaoModule(const ApuracaoModule&) = delete;
  ApuracaoModule& operator=(const ApuracaoModule&) = delete;

  void setHost(ui::UiHost* host);

  // The three entry points. DBSync's failures reach the caller; those of
  // Ex_F_ApuracaoContabil reach the module's exception handler, as a failure
  // in a window does. After LibExit both throw std::logic_error.
  void DBSync(db::NativeHandle handle);
  void Ex_F_ApuracaoContabil(bool modal);
  void LibExit();

  [[nodiscard]] ui::Application& application() { return application_; }
  [[nodiscard]] i18n::LanguageDispatcher* siLangDispatcher_Main() const { return siLangDispatcher_Main_.get(); }
  [[nodiscard]] framework::TF_PesquisaGlobal5* F_PesquisaGlobal5() const { return F_PesquisaGlobal5_.get(); }
  [[nodiscard]] TF_Erro* F_Erro() const { return F_Erro_.get(); }
  [[nodiscard]] data::TDataModule_Library* DataModule_Library() const;
  // The list window of the last Ex_F_ApuracaoContabil, while it exists.
  [[nodiscard]] ui::Form* F_ApuracaoContabil() const { return F_ApuracaoContabil_.get(); }

  // The local computer's clock, compared with the server's before a modal opening.
  std::function<db::DateTime()> localClock = [] { return db::DateTime::now(); };
  ListWindowFactory listWindowFactory = &createListWindow;

 private:
  void checkAlive() const;
  void closeDatasetsOnDatabase();
  data::TDataModule_Library& dataModule() const;

  ConsoleHost consoleHost_;
  // The search dialog's query runs on this borrower of the host's handle:
  // the dialog exists before Database1 is ever attached and keeps a reference
  // to its connection object.
  db::Connection searchConnection_;
  ui::Application application_;
  ui::Ref<i18n::LanguageDispatcher> siLangDispatcher_Main_;
  ui::Ref<framework::TF_PesquisaGlobal5> F_PesquisaGlobal5_;
  ui::Ref<TF_Erro> F_Erro_;
  ui::Ref<DataModuleComponent> DataModule_Library_;
  ui::Ref<ui::Form> F_ApuracaoContabil_;
  bool tornDown_ = false;
};

}  // namespace apuracao::module
