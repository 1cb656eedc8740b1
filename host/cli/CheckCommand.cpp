// apuracao check FILE [--kind ecd|ecf]
//
// Checks an ECD or ECF file against the published layout of the version it
// names (I010 COD_VER_LC, 0000 COD_VER): prints each finding as
// "line: rule: detail", then a summary line. Exits 1 when there is any
// finding, 0 when there is none, 2 when the file cannot be read.
#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "host/cli/CommandLine.h"
#include "sped/check/CheckSpedFile.h"

namespace apuracao::cli {
namespace {

struct CheckCommandOptions {
  std::string file;
  std::string kind;  // "ecd", "ecf" or empty
};

std::optional<sped::check::SpedKind> kindOf(const std::string& kind) {
  if (kind == "ecd") return sped::check::SpedKind::Ecd;
  if (kind == "ecf") return sped::check::SpedKind::Ecf;
  return std::nullopt;
}

void check(const CheckCommandOptions& options, Output output) {
  sped::check::CheckReport report;
  try {
    report = sped::check::checkSpedFile(options.file, {.kind = kindOf(options.kind)});
  } catch (const std::system_error& error) {
    output.err << "apuracao: " << error.what() << '\n';
    throw ExitCode{2};
  }
  for (const sped::check::Finding& finding : report.findings) output.out << sped::check::findingLine(finding) << '\n';
  if (!report.basis.empty()) output.out << "layout table: " << report.basis << '\n';
  output.out << options.file << ": " << sped::check::summaryLine(report) << '\n';
  if (!report.passed()) throw ExitCode{1};
}

}  // namespace

void addCheckCommand(CLI::App& app, Output output) {
  auto options = std::make_shared<CheckCommandOptions>();
  CLI::App* command = app.add_subcommand("check", "Check an ECD or ECF file against its published layout");
  command->add_option("file", options->file, "The ECD or ECF file")->required();
  command->add_option("--kind", options->kind, "ecd or ecf (by default as its 0000 says)")
      ->check(CLI::IsMember({"ecd", "ecf"}));
  command->callback([options, output] { check(*options, output); });
}

}  // namespace apuracao::cli
