// Removes a set of files when the process is stopped by SIGINT, SIGTERM or
// SIGHUP, then exits with 128 + the signal: a long `init-db` interrupted by the
// user leaves no working files behind. One instance at a time; the previous
// handlers come back when it is destroyed.
#pragma once

#include <string>
#include <vector>

namespace apuracao::cli {

class RemoveOnSignal {
 public:
  explicit RemoveOnSignal(const std::vector<std::string>& paths);
  ~RemoveOnSignal();
  RemoveOnSignal(const RemoveOnSignal&) = delete;
  RemoveOnSignal& operator=(const RemoveOnSignal&) = delete;
};

}  // namespace apuracao::cli
