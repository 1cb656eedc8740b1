/*
 * On SIGINT, SIGTERM or SIGHUP, unlinks up to eight paths that were copied beforehand into static
 * arrays, then ends the process with 128 plus the signal number. The constructor copies the paths
 * and saves the previous handlers. The destructor restores those handlers and sets the count to
 * zero.
 */
#include "host/cli/RemoveOnSignal.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace apuracao::cli {
namespace {

// A signal handler can reach nothing but static storage, and may call only
// async-signal-safe functions (unlink, _exit): the names are copied here beforehand.
constexpr std::size_t kMaxFiles = 8;
// The size counts the terminating null, so a path of 4095 characters fits and one of 4096 is
// refused.
constexpr std::size_t kMaxPath = 4096;
char gPaths[kMaxFiles][kMaxPath];
std::size_t gCount = 0;
constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[kSignals.size()];

extern "C" void removeAndExit(int signal) {
  for (std::size_t i = 0; i < gCount; ++i) ::unlink(gPaths[i]);
  ::_exit(128 + signal);
}

}  // namespace

RemoveOnSignal::RemoveOnSignal(const std::vector<std::string>& paths) {
  if (paths.size() > kMaxFiles) throw std::invalid_argument("too many files to remove on a signal");
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (paths[i].size() >= kMaxPath) throw std::invalid_argument("path too long: " + paths[i]);
    // Copies size()+1 bytes so the terminator comes along. The length check above guarantees there
    // is room for it.
    std::memcpy(gPaths[i], paths[i].c_str(), paths[i].size() + 1);
  }
  // The count is set only after every copy has succeeded, so a throw part-way leaves it unchanged.
  gCount = paths.size();
  struct sigaction action {};
  action.sa_handler = removeAndExit;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
}

RemoveOnSignal::~RemoveOnSignal() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  gCount = 0;
}

}  // namespace apuracao::cli
