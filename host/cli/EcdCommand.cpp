// apuracao ecd --db DB --assessment ID --out FILE [--branches 0,2] [--books 1,2]
//              [--order N] [--layout X.00] [--store] [--strict]
//
// Writes the ECD file of a closed assessment in the layout the database names
// for its start date (BuscaVersaoECD), or in the one --layout names (a layout
// keeps its own period rules): its company and period, the branches given (by
// default those the generator window lists for the company: the head office
// and its own active branches), the book-nature boxes given by number (1 to
// 12) and the book's order number (1 by default). Refuses what the assessment's
// closing page refuses before a generation, with the same messages. With
// --store the finished file is kept in the assessment (ECD_ARQUIVO_GERADO)
// with who generated it and when. Prints the finished file's path; progress
// goes to stderr when it is a terminal. The finished file is checked against
// its layout and the findings go to stderr; --strict makes a finding an
// error (the file is still written, not stored). Every refusal or failure
// ends with a non-zero exit and its message.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "assessment/GeneratedFileStore.h"
#include "assessment/SpedGenerationRules.h"
#include "host/cli/CommandLine.h"
#include "host/cli/GenerationOptions.h"
#include "host/cli/StopOnSignal.h"
#include "platform/db/Query.h"
#include "platform/db/Text.h"
#include "platform/erp/ErpDatabase.h"
#include "sped/ecd/BranchMemo.h"
#include "sped/ecd/EcdRun.h"

namespace apuracao::cli {
namespace {

struct EcdOptions : GenerationOptions {
  std::vector<std::string> branches;  // empty: the company's branches
  std::vector<int> books;
  std::string order = "1";
};

struct Assessment {
  std::int64_t company = 0;
  std::optional<db::Date> initialDate;
  std::optional<db::Date> finalDate;
  std::string layoutVersion;
};

Assessment readAssessment(db::Connection& connection, const EcdOptions& options) {
  db::Query query(connection,
                  "SELECT CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL,"
                  "       CASE WHEN DATA_INICIAL IS NULL THEN NULL ELSE BuscaVersaoECD(DATA_INICIAL) END AS VERSAO"
                  "  FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :apuracao");
  query.setParam("apuracao", options.assessment);
  query.open();
  if (query.eof())
    throw std::runtime_error("assessment " + std::to_string(options.assessment) + " does not exist in " +
                             options.database);
  Assessment assessment;
  assessment.company = query.field("CODIGO_EMPRESA").asInt();
  if (const db::Value date = query.field("DATA_INICIAL"); !date.isNull()) assessment.initialDate = date.asDate();
  if (const db::Value date = query.field("DATA_FINAL"); !date.isNull()) assessment.finalDate = date.asDate();
  assessment.layoutVersion = query.field("VERSAO").asText();
  return assessment;
}

// The option that gives the input a refusal is about, for the user to correct.
std::string_view optionOf(sped::ecd::EcdInput input) {
  using sped::ecd::EcdInput;
  switch (input) {
    case EcdInput::Branches: return "--branches";
    case EcdInput::OrderNumber: return "--order";
    case EcdInput::BookNatures: return "--books";
    case EcdInput::Target: return "--out";
    case EcdInput::InitialDate:
    case EcdInput::FinalDate:
    case EcdInput::None: return {};
  }
  return {};
}

std::string withOption(const sped::ecd::EcdMessage& message) {
  const std::string_view option = optionOf(message.input);
  return option.empty() ? message.text : message.text + "\r(" + std::string(option) + ")";
}

void generate(const EcdOptions& options, Output output) {
  db::Connection connection = erp::openDatabase(options.database);
  const Assessment assessment = readAssessment(connection, options);
  const std::string target(db::trimmed(options.out));
  if (auto refusal = assessment::refuseEcdGeneration(connection, options.assessment, target))
    refuse(refusal->aboutPath ? refusal->text + "\r(--out)" : refusal->text);
  const sped::ecd::EcdLayout* layout =
      sped::ecd::findEcdLayout(options.layout.empty() ? assessment.layoutVersion : options.layout);
  if (layout == nullptr && !options.layout.empty())
    refuseUnknownLayout(assessment::SpedBook::Ecd, options.layout, versionList(sped::ecd::ecdLayouts()));
  if (layout == nullptr)
    throw std::runtime_error("the ECD layout of assessment " + std::to_string(options.assessment) + " is \"" +
                             assessment.layoutVersion + "\", for which the module has no generator");

  for (const std::string& branch : options.branches)
    if (db::trimmed(branch).empty()) refuse("--branches names an empty branch code");

  sped::ecd::EcdParameters parameters;
  parameters.company = assessment.company;
  parameters.branchLines =
      options.branches.empty() ? sped::ecd::companyBranchLines(connection, assessment.company) : options.branches;
  parameters.initialDate = assessment.initialDate;
  parameters.finalDate = assessment.finalDate;
  parameters.orderNumber = options.order;
  for (int box : options.books) parameters.bookNatures[static_cast<std::size_t>(box - 1)] = true;
  parameters.targetPath = target;
  parameters.assessmentId = options.assessment;

  // Ctrl-C stops the run at its next record group, which removes its files.
  const StopOnSignal signals;
  parameters.progress.processMessages = [&signals] { signals.throwIfStopped(); };
  // Progress only for a person watching: stderr of this process, on a terminal.
  const bool showProgress = &output.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
  if (showProgress)
    parameters.progress.report = [&output](std::string_view code, std::int64_t lines) {
      output.err << "\rECD: " << code << ", " << lines << " lines   " << std::flush;
    };
  const sped::ecd::EcdResult result = sped::ecd::runEcd(connection, parameters, *layout);
  if (showProgress) output.err << '\n';

  if (signals.received() != 0) throw Interrupted{signals.received()};
  switch (result.outcome) {
    case sped::ecd::EcdOutcome::Stopped: refuse(withOption(result.message));
    case sped::ecd::EcdOutcome::Failed: refuse(result.error);
    case sped::ecd::EcdOutcome::Completed: break;
  }
  // The substitution pass failed: the working file still holds the placeholders.
  if (!result.countsFilledIn) refuse(result.message.text + "\r(" + result.file.string() + ")");
  finishGeneration(connection, options, assessment::SpedBook::Ecd, result.file, output);
}

}  // namespace

void addEcdCommand(CLI::App& app, Output output) {
  auto options = std::make_shared<EcdOptions>();
  CLI::App* command = app.add_subcommand("ecd", "Write the ECD file of a closed assessment");
  addGenerationOptions(*command, *options, assessment::SpedBook::Ecd, versionList(sped::ecd::ecdLayouts()));
  command->add_option("--branches", options->branches, "Branch codes (0 = head office), comma-separated")
      ->delimiter(',');
  command->add_option("--books", options->books, "Book-nature boxes 1 to 12, comma-separated")
      ->delimiter(',')
      ->check(CLI::Range(1, 12));
  command->add_option("--order", options->order, "The book's order number (NUM_ORD)");
  command->callback([options, output] { generate(*options, output); });
}

}  // namespace apuracao::cli
