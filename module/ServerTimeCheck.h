// The check made before the list window opens modally: the database server's
// clock and the local one may differ by at most 0.125 day (three hours)
// either way; exactly three hours still passes.
#pragma once

#include <cstdint>

#include "platform/db/Date.h"

namespace apuracao::module {

inline constexpr std::int64_t kMaxClockDifferenceSeconds = 3 * 60 * 60;
inline constexpr const char* kClockWarning = "Data/hora do servidor é muito diferente do computador local.";

[[nodiscard]] inline bool clocksAgree(const db::DateTime& server, const db::DateTime& local) {
  const std::int64_t difference = server.totalSeconds() - local.totalSeconds();
  return difference <= kMaxClockDifferenceSeconds && -difference <= kMaxClockDifferenceSeconds;
}

}  // namespace apuracao::module
