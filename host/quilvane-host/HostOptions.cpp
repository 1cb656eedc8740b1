/*
 * Builds a CLI11 parser over a HostOptions whose member defaults serve as the shown defaults, and
 * returns either the filled options or the exit code.
 */
#include "host/quilvane-host/HostOptions.h"

#include <CLI/CLI.hpp>

namespace apuracao::host {

std::variant<HostOptions, int> parseHostOptions(int argc, char** argv) {
  HostOptions options;
  CLI::App app("Opens the accounting assessments of an ERP database in windows, as the ERP host does",
               "quilvane-host");
  app.add_option("--db", options.database, "ERP database: a file (created with the demo company when absent) or a PostgreSQL connection string")
      ->capture_default_str();
  app.add_option("--user", options.user, "Database user of the session")->capture_default_str();
  // There is no default string here: when the option is left out, company stays nullopt.
  app.add_option("--company", options.company, "Company of the session (default: the user's first)");
  // A value outside 1 to 3, such as 4, raises a ParseError and gives a non-zero exit.
  app.add_option("--language", options.language, "1 Portuguese, 2 Spanish, 3 English")
      ->check(CLI::Range(1, 3))
      ->capture_default_str();
  app.add_flag("--modeless", options.modeless, "Open the list window modelessly and run until the last window closes");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help or the error and returns its code.
    return app.exit(e);
  }
  return options;
}

}  // namespace apuracao::host
