// The `apuracao` command line: one subcommand per file (InitDbCommand,
// ListCommand, ...), each registering itself on the application. Output goes
// to the given streams so that tests can run commands in-process.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace CLI {
class App;
}

namespace apuracao::cli {

// Streams a command writes to.
struct Output {
  std::ostream& out;
  std::ostream& err;
};

// Runs the command line; returns the process exit code (0 success, 1 failure, CLI11's code for bad usage).
int runCommandLine(std::span<const std::string> arguments, Output output);

// Registration of each subcommand; the callback writes to `output` and throws on failure.
void addInitDbCommand(CLI::App& app, Output output);
void addListCommand(CLI::App& app, Output output);
void addEcdCommand(CLI::App& app, Output output);
void addEcfCommand(CLI::App& app, Output output);
void addExportCommand(CLI::App& app, Output output);
void addClosingCommands(CLI::App& app, Output output);  // close, reopen
void addCheckCommand(CLI::App& app, Output output);

// A command stopped by a signal: the process ends with 128 + the signal.
struct Interrupted {
  int signal = 0;
};

// A command that has said all it has to say and ends with this exit code.
struct ExitCode {
  int code = 0;
};

// Ends a command with the system's message; its lines (separated by CR in the
// system's texts) become a terminal's lines.
[[noreturn]] void refuse(std::string message);

}  // namespace apuracao::cli
