/*
 * Reports writing progress to the caller's callbacks, and in long streams checks for a stop
 * request every 4096 lines.
 */
#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

void EcdContext::progress(std::string_view recordCode) const {
  if (!reportsProgress) return;
  // Each callback is optional, and an unset one is skipped.
  if (parameters.progress.report) parameters.progress.report(recordCode, writer.totalLines());
  if (parameters.progress.processMessages) parameters.progress.processMessages();
}

void EcdContext::progressEvery(std::string_view recordCode, std::int64_t lines) const {
  if (lines % 4096 != 0) return;
  // The stop check comes before the progress call. A stopped group throws EcdGroupStopped and does
  // not report.
  if (stop.stop_requested()) throw EcdGroupStopped{};
  progress(recordCode);
}

}  // namespace apuracao::sped::ecd
