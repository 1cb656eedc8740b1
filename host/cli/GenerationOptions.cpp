/*
 * Holds the pieces the ecd and ecf commands share: the options both register, the refusal for an
 * unknown --layout, and the steps once a file is written, which check it, store it in the
 * assessment when asked and then print its path.
 */
#include "host/cli/GenerationOptions.h"

#include <CLI/CLI.hpp>

#include <ostream>

#include "assessment/GeneratedFileStore.h"
#include "host/cli/CheckWrittenFile.h"

namespace apuracao::cli {

void addGenerationOptions(CLI::App& command, GenerationOptions& options, assessment::SpedBook book,
                          std::string_view layouts) {
  const std::string name(assessment::bookName(book));
  command.add_option("--db", options.database, "ERP database file")->required();
  command.add_option("--assessment", options.assessment, "ID_APURACAO_CONTABIL of the assessment")->required();
  command.add_option("--out", options.out, "The " + name + " file to write");
  command.add_option("--layout", options.layout,
                     "The " + name + " layout to write (" + std::string(layouts) + "); by default the one of its year");
  command.add_flag("--store", options.store, "Keep the file in the assessment, with who generated it and when");
  command.add_flag("--strict", options.strict, "Fail when the written file breaks a rule of its layout");
}

// The trailing CR-separated "(--layout)" becomes its own line through refuse, pointing the user at
// the option to correct.
void refuseUnknownLayout(assessment::SpedBook book, const std::string& version, std::string_view known) {
  refuse("the module has no " + std::string(assessment::bookName(book)) + " layout \"" + version + "\" (it writes " +
         std::string(known) + ")\r(--layout)");
}

void finishGeneration(db::Connection& connection, const GenerationOptions& options, assessment::SpedBook book,
                      const std::filesystem::path& file, Output output) {
  // The check runs before storing, so a strict failure throws and skips the store, leaving the
  // file written but not kept in the assessment.
  checkWrittenFile(file, book == assessment::SpedBook::Ecd ? sped::check::SpedKind::Ecd : sped::check::SpedKind::Ecf,
                   options.strict, output);
  if (options.store)
    assessment::storeGeneratedFile(connection, options.assessment, book, file, assessment::GenerationStamps::Set);
  output.out << file.string() << '\n';
}

}  // namespace apuracao::cli
