/*
 * Fills the ECF run's parameters from the detail screen's arguments and the generator's files and
 * report callback, then runs the engine for this generator's layout. Only when the run returns
 * does it call mostraMensagem with false, show a translated success box and call GravaArquivoECF.
 * The three-argument overload passes the layout's own version text. createEcfGenerator finds the
 * layout by version and has the owner create the form.
 */
#include "sped/ecf/window/EcfGenerator.h"

#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"
#include "sped/ecf/EcfRun.h"

namespace apuracao::sped::ecf {
namespace {

constexpr const char* kFileType = "ECF";
constexpr std::string_view kModuleCaption = "Apuração Contábil";

}  // namespace

EcfGenerator::EcfGenerator(ui::Component& owner, std::string name, db::Connection& dataBase, const EcfLayout& layout)
    : ui::Form(owner, std::move(name), std::string(layout.generatorClass)), dataBase_(dataBase), layout_(layout) {
  setCaption("Exportação ECF");
}

void EcfGenerator::GerarArquivoECF(const std::string& Versao, const std::string& Arquivo, std::int64_t CodigoEmpresa,
                                   std::int64_t IdApuracao) {
  EcfParameters parameters;
  parameters.version = Versao;
  parameters.targetPath = Arquivo;
  parameters.company = CodigoEmpresa;
  parameters.assessmentId = IdApuracao;
  parameters.files = files;
  parameters.progress.report = callbacks.report;
  ui::Application& app = application();
  // The engine can pump the application's message queue through this while it runs.
  parameters.progress.processMessages = [&app] { app.processMessages(); };
  runEcf(dataBase_, parameters, layout_);

  // Empty callbacks are skipped, so a generator with no detail screen behind it still runs and
  // shows its message.
  if (callbacks.mostraMensagem) callbacks.mostraMensagem(false, kFileType);
  app.messageBox(i18n::translatedText(*this, kEcfGeneratedMessage), i18n::translatedText(*this, kModuleCaption),
                 ui::MessageIcon::Information, ui::MessageButtons::Ok);
  if (callbacks.GravaArquivoECF) callbacks.GravaArquivoECF();
}

void EcfGenerator::GerarArquivoECF(const std::string& Arquivo, std::int64_t CodigoEmpresa, std::int64_t IdApuracao) {
  GerarArquivoECF(std::string(layout_.version), Arquivo, CodigoEmpresa, IdApuracao);
}

EcfGenerator* createEcfGenerator(ui::Component& owner, std::string_view version, db::Connection& dataBase) {
  const EcfLayout* layout = findEcfLayout(version);
  // An unknown version creates nothing.
  if (layout == nullptr) return nullptr;
  // The component name the module's windows carry: the class name without its "T".
  return &owner.create<EcfGenerator>(std::string(layout->generatorClass.substr(1)), dataBase, *layout);
}

}  // namespace apuracao::sped::ecf
