// apuracao export --db DB --assessment ID --book ecd|ecf --out FILE
//
// Writes the copy of the last generated ECD or ECF file that a closed
// assessment keeps back to disk, byte for byte, replacing any file of that
// name only once the whole copy is written. Refuses as the closing page's
// "Exportar" does: no path, an open assessment, nothing stored.
#include <CLI/CLI.hpp>

#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "assessment/GeneratedFileStore.h"
#include "host/cli/CommandLine.h"
#include "platform/erp/ErpDatabase.h"
#include "sped/OutputFiles.h"

namespace apuracao::cli {
namespace {

struct ExportOptions {
  std::string database;
  std::int64_t assessment = 0;
  assessment::SpedBook book = assessment::SpedBook::Ecd;
  std::string out;
};

void exportBook(const ExportOptions& options, Output output) {
  db::Connection connection = erp::openDatabase(options.database);
  if (auto refusal = assessment::refuseExport(connection, options.assessment, options.out)) {
    if (refusal->text.empty())
      refuse("assessment " + std::to_string(options.assessment) + " is not closed: nothing is exported");
    refuse(refusal->aboutPath ? refusal->text + "\r(--out)" : refusal->text);
  }
  if (auto refusal = assessment::exportStoredFile(connection, options.assessment, options.book, options.out,
                                                  sped::systemFiles()))
    refuse(refusal->text);
  output.out << options.out << '\n';
}

}  // namespace

void addExportCommand(CLI::App& app, Output output) {
  auto options = std::make_shared<ExportOptions>();
  CLI::App* command = app.add_subcommand("export", "Write the stored ECD or ECF file of a closed assessment to disk");
  command->add_option("--db", options->database, "ERP database file")->required();
  command->add_option("--assessment", options->assessment, "ID_APURACAO_CONTABIL of the assessment")->required();
  const std::map<std::string, assessment::SpedBook> books = {{"ecd", assessment::SpedBook::Ecd},
                                                             {"ecf", assessment::SpedBook::Ecf}};
  command->add_option("--book", options->book, "ecd or ecf")
      ->required()
      ->transform(CLI::CheckedTransformer(books, CLI::ignore_case));
  command->add_option("--out", options->out, "The file to write");
  command->callback([options, output] { exportBook(*options, output); });
}

}  // namespace apuracao::cli
