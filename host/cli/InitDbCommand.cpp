// apuracao init-db DB [--demo] [--scale N] [--seed S]
//
// Creates a new ERP database file (schema, reference data, schema version),
// with --demo also the demo company at the given scale. An existing file is
// never overwritten, and a failed run leaves no file behind.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "host/cli/CommandLine.h"
#include "host/cli/RemoveOnSignal.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/demo/DemoCompany.h"

namespace apuracao::cli {
namespace {

struct InitDbOptions {
  std::string path;
  bool demo = false;
  int scale = 1;
  std::uint64_t seed = 1;
};

void initDb(const InitDbOptions& options, Output output) {
  const auto start = std::chrono::steady_clock::now();
  const std::string working = erp::workingFileFor(options.path);
  const RemoveOnSignal cleanup({working, working + "-journal", working + "-wal", working + "-shm"});
  erp::DemoSummary summary;
  erp::createDatabaseFile(options.path, [&](db::Connection& connection) {
    if (options.demo)
      summary = erp::generateDemoCompany(connection, erp::DemoOptions{.scale = options.scale, .seed = options.seed});
  });
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  output.out << "created " << options.path << " (ERP schema version " << erp::kSchemaVersion << ")";
  if (options.demo)
    output.out << " with the demo company " << summary.companyCode << ": " << summary.accounts << " accounts, "
               << summary.entries << " entries, " << summary.items << " items, assessments "
               << summary.closedAssessment << " (closed) and " << summary.openAssessment << " (open)";
  output.out << " in " << seconds << " s\n";
}

}  // namespace

void addInitDbCommand(CLI::App& app, Output output) {
  auto options = std::make_shared<InitDbOptions>();
  CLI::App* command = app.add_subcommand("init-db", "Create a new ERP database file");
  command->add_option("DB", options->path, "Database file to create (must not exist)")->required();
  CLI::Option* demo = command->add_flag("--demo", options->demo, "Add the demo company");
  command->add_option("--scale", options->scale, "Demo size: about 20,000 entries per unit")
      ->check(CLI::Range(1, 1000))
      ->needs(demo);
  command->add_option("--seed", options->seed, "Seed of the demo data")->needs(demo);
  command->callback([options, output] { initDb(*options, output); });
}

}  // namespace apuracao::cli
