// apuracao ecf --db DB --assessment ID --out FILE [--layout 00NN] [--store] [--strict]
//
// Writes the ECF file of a closed assessment in the layout the database names
// for its start date and special situation, or in the one --layout names.
// Refuses what the assessment's closing page refuses before a generation,
// with the same messages. With --store the finished file is kept in the
// assessment (ECF_ARQUIVO_GERADO) with who generated it and when. The written
// file is checked against its layout and the findings go to stderr; --strict
// makes a finding an error (the file stays written, and is not stored).
// Prints the finished file's path; progress goes to stderr when it is a
// terminal. Every refusal or failure ends with a non-zero exit and its
// message; the target is then left as it was.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "assessment/SpedGenerationRules.h"
#include "host/cli/CommandLine.h"
#include "host/cli/GenerationOptions.h"
#include "host/cli/StopOnSignal.h"
#include "platform/db/Query.h"
#include "platform/erp/ErpDatabase.h"
#include "sped/ecf/EcfRun.h"

namespace apuracao::cli {
namespace {

struct Assessment {
  std::int64_t company = 0;
  std::string layoutVersion;
};

Assessment readAssessment(db::Connection& connection, const GenerationOptions& options) {
  db::Query query(connection,
                  "SELECT CODIGO_EMPRESA,"
                  "       CASE WHEN DATA_INICIAL IS NULL THEN NULL"
                  "            ELSE BuscaVersaoECF(DATA_INICIAL, COALESCE(ECF_SIT_ESPECIAL, 0)) END AS VERSAO"
                  "  FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :apuracao");
  query.setParam("apuracao", options.assessment);
  query.open();
  if (query.eof())
    throw std::runtime_error("assessment " + std::to_string(options.assessment) + " does not exist in " +
                             options.database);
  return {query.field("CODIGO_EMPRESA").asInt(), query.field("VERSAO").asText()};
}

void generate(const GenerationOptions& options, Output output) {
  db::Connection connection = erp::openDatabase(options.database);
  const Assessment assessment = readAssessment(connection, options);
  // The closing page's checks; the command line has no "Retificadora" choice to leave empty.
  if (auto refusal = assessment::refuseEcfGeneration(connection, options.assessment, options.out, 0))
    refuse(refusal->aboutPath ? refusal->text + "\r(--out)" : refusal->text);
  const std::string version = options.layout.empty() ? assessment.layoutVersion : options.layout;
  const sped::ecf::EcfLayout* layout = sped::ecf::findEcfLayout(version);
  if (layout == nullptr && !options.layout.empty())
    refuseUnknownLayout(assessment::SpedBook::Ecf, version, versionList(sped::ecf::ecfLayouts()));
  if (layout == nullptr)
    throw std::runtime_error("the ECF layout of assessment " + std::to_string(options.assessment) + " is \"" +
                             assessment.layoutVersion + "\", for which the module has no generator");

  sped::ecf::EcfParameters parameters;
  parameters.version = std::string(layout->version);
  parameters.targetPath = options.out;
  parameters.company = assessment.company;
  parameters.assessmentId = options.assessment;
  // Ctrl-C stops the run at its next record group, which removes its working file.
  const StopOnSignal signals;
  parameters.progress.processMessages = [&signals] { signals.throwIfStopped(); };
  const bool showProgress = &output.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
  if (showProgress)
    parameters.progress.report = [&output](std::string_view code, std::int64_t lines) {
      output.err << "\rECF: " << code << ", " << lines << " lines   " << std::flush;
    };
  sped::ecf::EcfResult result;
  try {
    result = sped::ecf::runEcf(connection, parameters, *layout);
  } catch (...) {
    if (showProgress) output.err << '\n';
    if (signals.received() != 0) throw Interrupted{signals.received()};
    throw;
  }
  if (showProgress) output.err << '\n';
  finishGeneration(connection, options, assessment::SpedBook::Ecf, result.file, output);
}

}  // namespace

void addEcfCommand(CLI::App& app, Output output) {
  auto options = std::make_shared<GenerationOptions>();
  CLI::App* command = app.add_subcommand("ecf", "Write the ECF file of a closed assessment");
  addGenerationOptions(*command, *options, assessment::SpedBook::Ecf, versionList(sped::ecf::ecfLayouts()));
  command->callback([options, output] { generate(*options, output); });
}

}  // namespace apuracao::cli
