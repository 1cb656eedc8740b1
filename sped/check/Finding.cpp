/*
 * Formats a check report as text: one summary line for the run and one line per kept finding.
 */
#include "sped/check/Finding.h"

namespace apuracao::sped::check {

std::string summaryLine(const CheckReport& report) {
  std::string kind = !report.kind ? "SPED" : *report.kind == SpedKind::Ecd ? "ECD" : "ECF";
  std::string layout = report.version.empty() ? kind + " file" : kind + " layout " + report.version;
  std::string line = layout + ": " + std::to_string(report.records) + " records, " +
                     std::to_string(report.findingCount) + (report.findingCount == 1 ? " error" : " errors");
  // When fewer findings were kept than counted, say 100 of 120, the summary adds "(the first 100
  // shown)".
  if (static_cast<std::int64_t>(report.findings.size()) < report.findingCount)
    line += " (the first " + std::to_string(report.findings.size()) + " shown)";
  return line;
}

std::string findingLine(const Finding& finding) {
  return std::to_string(finding.line) + ": " + finding.rule + ": " + finding.detail;
}

}  // namespace apuracao::sped::check
