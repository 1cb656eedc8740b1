/*
 * Registers every subcommand on one CLI11 application and turns each way a command can end (a
 * parse error, an ExitCode, an Interrupted or any other exception) into the process exit code,
 * with its messages on the given error stream.
 */
#include "host/cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <stdexcept>
#include <ostream>
#include <vector>

namespace apuracao::cli {

void refuse(std::string message) {
  for (char& c : message)
    if (c == '\r') c = '\n';
  throw std::runtime_error(message);
}

int runCommandLine(std::span<const std::string> arguments, Output output) {
  CLI::App app("Accounting and tax assessment: ERP database, assessments and SPED files", "apuracao");
  // Exactly one subcommand must be given; CLI11 reports none or several as a parse error.
  app.require_subcommand(1);
  addInitDbCommand(app, output);
  addListCommand(app, output);
  addEcdCommand(app, output);
  addEcfCommand(app, output);
  addExportCommand(app, output);
  addClosingCommands(app, output);
  addCheckCommand(app, output);

  // CLI11 parses the arguments after the program name, last one first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    return app.exit(error, output.out, output.err);
  } catch (const ExitCode& exit) {
    return exit.code;
  } catch (const Interrupted& stopped) {
    output.err << "apuracao: interrupted; nothing was written\n";
    // This follows the shell convention, so a command stopped by signal 2 returns 130.
    return 128 + stopped.signal;
  } catch (const std::exception& error) {
    output.err << "apuracao: " << error.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace apuracao::cli
