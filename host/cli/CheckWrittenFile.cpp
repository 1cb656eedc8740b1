/*
 * Runs the layout check on a file a command has just written, and reports its findings on stderr,
 * each prefixed with the file's path.
 */
#include "host/cli/CheckWrittenFile.h"

#include <ostream>
#include <string>

#include "sped/check/CheckSpedFile.h"

namespace apuracao::cli {

void checkWrittenFile(const std::filesystem::path& file, sped::check::SpedKind kind, bool strict, Output output) {
  const sped::check::CheckReport report = sped::check::checkSpedFile(file, {.kind = kind});
  // A passing file prints nothing at all.
  if (report.passed()) return;
  for (const sped::check::Finding& finding : report.findings)
    output.err << file.string() << ':' << sped::check::findingLine(finding) << '\n';
  output.err << file.string() << ": " << sped::check::summaryLine(report) << '\n';
  // Only under strict does a finding end the command, through refuse's exception, and the written
  // file is left in place.
  if (strict)
    refuse(file.string() + " breaks " + std::to_string(report.findingCount) +
           " rule(s) of its layout (--strict); the file was written");
}

}  // namespace apuracao::cli
