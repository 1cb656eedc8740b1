/*
 * Runs the module's life on one ui::Application: the constructor creates the module-wide
 * components, DBSync points Database1 and the search connection at the host's handle and reads the
 * session parameters, Ex_F_ApuracaoContabil builds and shows a list window, and LibExit frees the
 * components. Every entry point except the constructor starts with checkAlive, and dataModule()
 * throws once LibExit has freed the data module, so a call after teardown fails instead of
 * touching freed objects.
 */
#include "module/ApuracaoModule.h"

#include <stdexcept>
#include <variant>

#include "data/SessionQueries.h"
#include "module/FormCreation.h"
#include "module/ServerTimeCheck.h"
#include "module/SessionParameters.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DatasetComponent.h"

namespace apuracao::module {
namespace {

// The reference is copied out so that the member is already null while destroyComponent runs. A
// member that is already null destroys nothing, so a second call does no harm.
template <class T>
void freeModuleObject(ui::Application& application, ui::Ref<T>& variable) {
  ui::Ref<T> object = variable;
  variable = nullptr;  // the variable is cleared before the object goes
  if (object) application.destroyComponent(*object);
}

}  // namespace

// consoleHost_ is declared before application_, so it is already constructed when the application
// takes it as its host.
ApuracaoModule::ApuracaoModule(ui::UiHost* host)
    : application_(host != nullptr ? *host : consoleHost_, "Apuração Contábil") {
  // The dispatcher comes first so that every window created after it,
  // the module-wide ones included, registers for translation.
  siLangDispatcher_Main_ = &application_.create<i18n::LanguageDispatcher>("siLangDispatcher_Main");
  // The search dialog gets searchConnection_ while it is still unattached, and DBSync attaches it
  // later.
  F_PesquisaGlobal5_ = &application_.create<framework::TF_PesquisaGlobal5>("F_PesquisaGlobal5", searchConnection_);
  // The connection is fetched only when TF_Erro needs it, through dataModule(). This is why the
  // data module can be created after TF_Erro, and why the lookup throws after LibExit.
  F_Erro_ = &application_.create<TF_Erro>("F_Erro", [this]() -> db::Connection& {
    return dataModule().Database1.connection();
  });
  siLangDispatcher_Main_->registerComponent(*F_Erro_, "TF_Erro");
  DataModule_Library_ = &application_.create<DataModuleComponent>("DataModule_Library");
  DataModule_Library_->Library.siLangDispatcher_Main = [dispatcher = siLangDispatcher_Main_](int language) {
    if (dispatcher) dispatcher->setActiveLanguage(language);
  };
}

ApuracaoModule::~ApuracaoModule() = default;

void ApuracaoModule::setHost(ui::UiHost* host) { application_.setHost(host != nullptr ? *host : consoleHost_); }

data::TDataModule_Library* ApuracaoModule::DataModule_Library() const {
  return DataModule_Library_ ? &DataModule_Library_->Library : nullptr;
}

// Unlike DataModule_Library(), which returns nullptr after LibExit, this throws.
data::TDataModule_Library& ApuracaoModule::dataModule() const {
  if (!DataModule_Library_) throw std::logic_error("The module was shut down (LibExit)");
  return DataModule_Library_->Library;
}

void ApuracaoModule::checkAlive() const {
  if (tornDown_) throw std::logic_error("The module was shut down (LibExit)");
}

// Only active datasets on Database1's current connection or on searchConnection_ are closed.
// Datasets on any other connection stay open.
void ApuracaoModule::closeDatasetsOnDatabase() {
  data::SessionDatabase& database = dataModule().Database1;
  const db::Connection* own = database.connected() ? &database.connection() : nullptr;
  auto closeIfOurs = [&](db::Dataset* dataset) {
    if (dataset == nullptr || !dataset->isActive()) return;
    if (dataset->connection() == own || dataset->connection() == &searchConnection_) dataset->close();
  };
  application_.forEachOwned([&](ui::Component& component) {
    if (auto* source = dynamic_cast<ui::DataSource*>(&component)) closeIfOurs(source->dataset());
    if (auto* holder = dynamic_cast<ui::DatasetComponent*>(&component)) closeIfOurs(&holder->dataset);
  });
}

void ApuracaoModule::DBSync(db::NativeHandle handle) {
  checkAlive();
  // The handle is rejected whichever pointer alternative it holds, before anything is closed.
  if (std::visit([](auto* h) { return h == nullptr; }, handle))
    throw std::invalid_argument("DBSync: no database handle");
  data::TDataModule_Library& library = dataModule();
  data::SessionDatabase& database = library.Database1;

  application_.onException = [this](std::exception_ptr failure) {
    if (F_Erro_) F_Erro_->Translate(application_, failure);
  };

  // Datasets are closed before their connections, so no open dataset keeps the earlier handle.
  closeDatasetsOnDatabase();
  searchConnection_.close();
  database.close();

  // The first attach only reads the session parameters. Database1 is then closed so that setParams
  // runs while it is detached, and it is attached again with the new parameters.
  database.attach(handle);
  std::vector<std::string> parameters = consumeSessionParameters(database.connection());

  database.close();
  database.setParams(std::move(parameters));
  database.attach(handle);
  searchConnection_ = db::Connection::attach(handle);

  // The language comes from the LANGUAGE parameter just stored.
  library.setLanguage(languageOf(database.param("LANGUAGE")));
}

void ApuracaoModule::Ex_F_ApuracaoContabil(bool modal) {
  checkAlive();
  // The body runs through application_.dispatch, so its failures reach the module's exception
  // handler.
  application_.dispatch([this, modal] {
    data::TDataModule_Library& library = dataModule();
    const ModuleObjects objects{application_, *F_PesquisaGlobal5_, library};
    ui::Form& window =
        createOwnedWindow<ui::Form>(application_, [&]() -> ui::Form& { return listWindowFactory(objects); });
    F_ApuracaoContabil_ = &window;
    const ui::Ref<ui::Form> created = &window;
    try {
      // The server time is read before either branch. A failure there destroys the window even for
      // a modeless opening.
      const db::DateTime server = data::DataHoraServidor(library.Database1.connection());
      const db::DateTime local = localClock();
      // A modeless window returns before the destroyWindow below, so it lives on until unload.
      if (!modal) {
        window.show();
        return;
      }
      // When the clocks disagree, only the warning is shown. The window never opens and is then
      // destroyed.
      if (clocksAgree(server, local))
        window.showModal();
      else
        application_.messageBox(i18n::translatedText(window, kClockWarning), {}, ui::MessageIcon::Warning,
                                ui::MessageButtons::Ok);
    } catch (...) {
      destroyWindow(created);
      throw;
    }
    // Freeing the list window also releases the detail window it made.
    destroyWindow(created);
  });
}

void ApuracaoModule::LibExit() {
  // A second LibExit returns at once.
  if (tornDown_) return;
  tornDown_ = true;
  // The handler is cleared before F_Erro_ is freed, so no failure is routed to a destroyed window.
  application_.onException = nullptr;
  freeModuleObject(application_, F_PesquisaGlobal5_);
  freeModuleObject(application_, F_Erro_);
  freeModuleObject(application_, DataModule_Library_);  // closes and lets go of Database1
  freeModuleObject(application_, siLangDispatcher_Main_);
  searchConnection_.close();
}

}  // namespace apuracao::module
