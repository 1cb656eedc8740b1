// The ECF generator of every layout: a form that is never shown, whose one
// call `GerarArquivoECF` runs the ECF engine with its layout, hides the
// detail screen's progress window, says the file was generated and asks the
// detail screen to store it. A failure propagates to the caller, which hands
// it to the module's error reporting; then nothing is stored.
//
// Use from the assessment detail screen:
//
//   EcfGenerator* generator = createEcfGenerator(*this, version, Database1);   // none for an unknown version
//   generator->callbacks = {.GravaArquivoECF = ..., .mostraMensagem = ..., .report = ...};
//   generator->GerarArquivoECF(version, path, company, assessment);            // layout 11; earlier ones take no version
//   generator->release();
//
// Life of the generator:
//   state     event               function          next
//   created   owner.create<...>   (constructor)     ready
//   ready     GerarArquivoECF     runEcf            ready    success message, GravaArquivoECF
//   ready     the run fails       (throws)          ready    nothing stored, progress hidden
//   ready     release             (owner frees it)  destroyed
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/Form.h"
#include "sped/ecf/EcfLayout.h"

namespace apuracao::db {
class Connection;
}
namespace apuracao::sped {
class OutputFiles;
}

namespace apuracao::sped::ecf {

// What the generator calls back on the detail screen; an empty one is skipped
// (no detail screen is open).
struct EcfDetailCallbacks {
  std::function<void()> GravaArquivoECF;
  std::function<void(bool ativa, const std::string& tipoArquivo)> mostraMensagem;
  std::function<void(std::string_view recordCode, std::int64_t linesSoFar)> report;
};

class EcfGenerator : public ui::Form {
 public:
  EcfGenerator(ui::Component& owner, std::string name, db::Connection& dataBase, const EcfLayout& layout);

  [[nodiscard]] const EcfLayout& layout() const { return layout_; }

  EcfDetailCallbacks callbacks;
  // Where the run makes its files; the real file system when null.
  const OutputFiles* files = nullptr;

  // Layout 11: the version text is written as 0000's COD_VER.
  void GerarArquivoECF(const std::string& Versao, const std::string& Arquivo, std::int64_t CodigoEmpresa,
                       std::int64_t IdApuracao);
  // Earlier layouts: their own version text.
  void GerarArquivoECF(const std::string& Arquivo, std::int64_t CodigoEmpresa, std::int64_t IdApuracao);

 private:
  db::Connection& dataBase_;
  const EcfLayout& layout_;
};

// The generator of the layout whose version the database names ("0011"),
// owned by `owner`; none when the module has no generator for that version.
EcfGenerator* createEcfGenerator(ui::Component& owner, std::string_view version, db::Connection& dataBase);

inline constexpr std::string_view kEcfGeneratedMessage = "O arquivo do SPED ECF foi gerado com sucesso!";

}  // namespace apuracao::sped::ecf
